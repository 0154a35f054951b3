// A voice of our own for the tests under Wine, whose own voice cannot speak.
// Registered over SAPI's voice class, it answers `Speak(text, flags)`
// through IDispatch by name and appends what it was asked to say to the log
// that ZTK_STANDIN_VOICE_LOG names, before it returns.
//
// Two switches, read on each call, let a test show the program a voice that
// does not work: ZTK_STANDIN_VOICE_NO_AUTOMATION hides IDispatch (as Wine's
// voice does), ZTK_STANDIN_VOICE_REFUSE makes `Speak` fail without a word.
#include <olectl.h>
#include <windows.h>

#include <new>
#include <string>

namespace {

// SpVoice: the class this stand-in is registered under.
constexpr CLSID kVoiceClass = {0x96749377, 0x3391, 0x11D2, {0x9E, 0xE3, 0x00, 0xC0, 0x4F, 0x79, 0x73, 0x96}};
// The key under HKEY_CLASSES_ROOT that DllRegisterServer writes beneath and DllUnregisterServer
// deletes whole, subkeys included.
constexpr wchar_t kVoiceClassKey[] = L"CLSID\\{96749377-3391-11D2-9EE3-00C04F797396}";
// The one dispatch id this object knows: GetIDsOfNames hands it out for "Speak", and Invoke
// refuses every other id.
constexpr DISPID kSpeak = 12;

HMODULE thisModule = nullptr;
// DllCanUnloadNow allows unloading only while no Voice is alive and no LockServer lock is held.
LONG liveObjects = 0;
LONG serverLocks = 0;

// The value itself is never read; only whether the variable is there. It is looked up on every
// call, so a test can flip a switch between two calls to Speak.
bool switchedOn(const wchar_t* name) {
  return ::GetEnvironmentVariableW(name, nullptr, 0) > 0;
}

// The first call returns the size with the terminating null; the second returns the characters
// copied without it, so the resize drops that null. An unset variable gives an empty string.
std::wstring environment(const wchar_t* name) {
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  value.resize(::GetEnvironmentVariableW(name, value.data(), size));
  return value;
}

// Converts exactly `length` UTF-16 units, so the text needs no terminator; an empty text returns
// before the converter is called.
std::string utf8(const wchar_t* text, UINT length) {
  if (length == 0) return {};
  // Measures first, then fills a string of exactly that size.
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), size, nullptr, nullptr);
  return out;
}

// One line per call, "Speak flags=F bytes=N: TEXT", so that a text with a
// line break in it still reads back unambiguously.
bool appendToLog(long flags, const std::string& text) {
  // With no log named the call fails, and Invoke turns that into E_FAIL.
  const std::wstring path = environment(L"ZTK_STANDIN_VOICE_LOG");
  if (path.empty()) return false;
  // bytes= counts UTF-8 bytes, not characters: "hé" gives bytes=3, so a reader can take exactly
  // that many bytes after ": " even past a line break.
  const std::string line =
      "Speak flags=" + std::to_string(flags) + " bytes=" + std::to_string(text.size()) + ": " + text + "\n";
  // FILE_APPEND_DATA puts every write at the end, OPEN_ALWAYS creates the file on first use, and
  // the sharing flags let the test read it meanwhile.
  const HANDLE log = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // A short write or a failed flush counts as failure, so a successful Speak means the line is on
  // disk.
  const bool ok = ::WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
                  written == line.size() && ::FlushFileBuffers(log);
  ::CloseHandle(log);
  return ok;
}

// Created by VoiceFactory holding one reference, deleted by its last Release.
class Voice : public IDispatch {
 public:
  Voice() { ::InterlockedIncrement(&liveObjects); }
  virtual ~Voice() { ::InterlockedDecrement(&liveObjects); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Checked on every query: with NO_AUTOMATION set, asking for IDispatch gets E_NOINTERFACE
    // while IUnknown still succeeds.
    if (iid == IID_IUnknown || (iid == IID_IDispatch && !switchedOn(L"ZTK_STANDIN_VOICE_NO_AUTOMATION"))) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(::InterlockedIncrement(&references_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = ::InterlockedDecrement(&references_);
    // Returns the local count, not the member, because the object may already be deleted.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    // Every id starts as DISPID_UNKNOWN. names[0] is the method and the rest would be argument
    // names, which Speak does not take, so a count above one still fills ids[0] but returns
    // DISP_E_UNKNOWNNAME.
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (::lstrcmpiW(names[0], L"Speak") != 0) return DISP_E_UNKNOWNNAME;
    ids[0] = kSpeak;
    return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD kind, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO*, UINT* badArgument) override {
    if (id != kSpeak) return DISP_E_MEMBERNOTFOUND;
    // Only a method call is served; property gets and puts are refused.
    if (!(kind & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    if (!parameters || parameters->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    // Speak(text) or Speak(text, flags).
    if (parameters->cArgs < 1 || parameters->cArgs > 2) return DISP_E_BADPARAMCOUNT;
    // Arguments come last first: the text is the last one.
    VARIANT text;
    ::VariantInit(&text);
    // For Speak("hi", 3), cArgs is 2, rgvarg[1] holds "hi" and rgvarg[0] holds 3. A number given
    // as the text is converted to a BSTR.
    HRESULT status = ::VariantChangeType(&text, &parameters->rgvarg[parameters->cArgs - 1], 0, VT_BSTR);
    if (FAILED(status)) {
      // badArgument is an index into rgvarg, the reversed order.
      if (badArgument) *badArgument = parameters->cArgs - 1;
      return DISP_E_TYPEMISMATCH;
    }
    long flags = 0;
    if (parameters->cArgs == 2) {
      VARIANT given;
      ::VariantInit(&given);
      // Flags are coerced to a 4-byte integer. The text's BSTR is already allocated, so this
      // failure path must clear it.
      if (FAILED(::VariantChangeType(&given, &parameters->rgvarg[0], 0, VT_I4))) {
        ::VariantClear(&text);
        if (badArgument) *badArgument = 0;
        return DISP_E_TYPEMISMATCH;
      }
      // An I4 variant owns no allocation, so `given` needs no VariantClear.
      flags = given.lVal;
    }
    const std::string spoken = utf8(text.bstrVal, ::SysStringLen(text.bstrVal));
    ::VariantClear(&text);
    // Arguments are checked before the switch, so bad types still return DISP_E_TYPEMISMATCH. A
    // refusal returns before the log is touched, leaving no line for it.
    if (switchedOn(L"ZTK_STANDIN_VOICE_REFUSE")) return E_FAIL;
    if (!appendToLog(flags, spoken)) return E_FAIL;
    if (result) {
      ::VariantInit(result);
      result->vt = VT_I4;
      result->lVal = 1;  // the stream number
    }
    return S_OK;
  }

 private:
  // Starts at 1 for the creator's reference, which CreateInstance drops once QueryInterface has
  // added the caller's.
  LONG references_ = 1;
};

class VoiceFactory : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    *out = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  // One factory for the module's lifetime; the lock count keeps it loaded.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // nothrow turns a failed allocation into E_OUTOFMEMORY instead of an exception thrown across
    // the COM boundary.
    Voice* voice = new (std::nothrow) Voice;
    if (!voice) return E_OUTOFMEMORY;
    // A new Voice holds 1; a successful query raises it to 2, and the Release below leaves 1 for
    // the caller. If the query fails, that Release takes it to 0 and deletes the object.
    const HRESULT status = voice->QueryInterface(iid, out);
    voice->Release();
    return status;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock) {
      ::InterlockedIncrement(&serverLocks);
    } else {
      ::InterlockedDecrement(&serverLocks);
    }
    return S_OK;
  }
};

// A single static instance, handed out by DllGetClassObject for the module's whole lifetime.
VoiceFactory factory;

// The byte size includes the terminating null, as REG_SZ expects.
bool setValue(HKEY key, const wchar_t* name, const std::wstring& value) {
  return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) {
    // Kept for DllRegisterServer, which writes this DLL's own path into the registry.
    thisModule = instance;
    ::DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID classId, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Only kVoiceClass is served; any other class id is refused.
  if (classId != kVoiceClass) return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(iid, out);
}

STDAPI DllCanUnloadNow() {
  return liveObjects == 0 && serverLocks == 0 ? S_OK : S_FALSE;
}

// Replaces whatever server the voice class had: the test prefix is ours.
STDAPI DllRegisterServer() {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(thisModule, path, MAX_PATH);
  // A length of MAX_PATH means the path was cut short, so nothing is registered.
  if (length == 0 || length == MAX_PATH) return SELFREG_E_CLASS;
  HKEY server = nullptr;
  const std::wstring serverKey = std::wstring(kVoiceClassKey) + L"\\InprocServer32";
  if (::RegCreateKeyExW(HKEY_CLASSES_ROOT, serverKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &server,
                        nullptr) != ERROR_SUCCESS) {
    return SELFREG_E_CLASS;
  }
  // The key's default value names this DLL; "Both" lets any apartment load it in-process.
  const bool ok =
      setValue(server, nullptr, std::wstring(path, length)) && setValue(server, L"ThreadingModel", L"Both");
  ::RegCloseKey(server);
  HKEY voiceClass = nullptr;
  // The display name is written only once the server key has succeeded, and failing to write it
  // does not change the result.
  if (ok && ::RegOpenKeyExW(HKEY_CLASSES_ROOT, kVoiceClassKey, 0, KEY_WRITE, &voiceClass) == ERROR_SUCCESS) {
    setValue(voiceClass, nullptr, L"ztk stand-in voice");
    ::RegCloseKey(voiceClass);
  }
  return ok ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer() {
  const LSTATUS status = ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kVoiceClassKey);
  // A class key that is already gone counts as success, so unregistering twice does no harm.
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}
