/*
 * Answers the shell's runtime questions on Windows: whether the Flash control can be created,
 * where its server is registered, a file's version, an automatable Internet Explorer, and
 * top-level windows by class. Each call that uses COM opens a ComScope for its own length, and
 * Win32Browser holds one as its first member so COM stays up until its IDispatch is released.
 * Strings cross the API edge through wide and narrow. Failures come back as nullopt or false,
 * except the browser's, which throw std::runtime_error carrying the HRESULT in hex.
 */
#include "platform/win32/win32_registry.h"

#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

#include <stdexcept>
#include <vector>

#include "platform/text.h"

namespace ztk {

namespace {

// {D27CDB6E-AE6D-11CF-96B8-444553540000}
constexpr CLSID kFlashClass = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr const wchar_t* kFlashServerKey = L"CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}\\InprocServer32";

std::wstring wide(std::string_view utf8) {
  const std::u16string units = utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

std::string narrow(std::wstring_view wide) {
  return utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

std::string hresultText(HRESULT result) {
  char text[16];
  // "0x" plus eight hex digits and the zero take 11 characters, so 16 always fits; a result of
  // 0x80004002 prints as exactly that.
  wsprintfA(text, "0x%08lX", static_cast<unsigned long>(result));
  return text;
}

// COM on the calling thread for as long as the object lives. A thread that
// chose the multithreaded apartment keeps it, and we add nothing.
class ComScope {
 public:
  // A thread already in another apartment makes CoInitializeEx fail, so initialised_ stays false
  // and nothing is undone; S_FALSE, a repeat in the same apartment, counts as success and is
  // balanced by CoUninitialize.
  ComScope() : initialised_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComScope() {
    if (initialised_) ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool initialised_;
};

DISPID memberId(IDispatch& object, const wchar_t* name) {
  DISPID id = DISPID_UNKNOWN;
  // GetIDsOfNames takes a non-const array but only reads the name.
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  const HRESULT result = object.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(result)) {
    throw std::runtime_error("the browser has no " + narrow(name) + " (" + hresultText(result) + ")");
  }
  return id;
}

// Internet Explorer driven by name, as any automation client would.
class Win32Browser : public Browser {
 public:
  explicit Win32Browser(IDispatch* object) : object_(object) {}
  ~Win32Browser() override { object_->Release(); }
  Win32Browser(const Win32Browser&) = delete;
  Win32Browser& operator=(const Win32Browser&) = delete;

  void setVisible(bool visible) override {
    VARIANT value;
    ::VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = visible ? VARIANT_TRUE : VARIANT_FALSE;
    // A property put must name its single argument DISPID_PROPERTYPUT, hence one argument and one
    // named argument in the DISPPARAMS.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{&value, &named, 1, 1};
    invoke(L"Visible", DISPATCH_PROPERTYPUT, parameters);
  }

  void navigate(const std::string& address) override {
    const std::wstring text = wide(address);
    VARIANT value;
    ::VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    DISPPARAMS parameters{&value, nullptr, 1, 0};
    // The BSTR is freed before rethrowing, so a refused Navigate does not leak the string.
    try {
      invoke(L"Navigate", DISPATCH_METHOD, parameters);
    } catch (...) {
      ::VariantClear(&value);
      throw;
    }
    ::VariantClear(&value);
  }

 private:
  void invoke(const wchar_t* name, WORD kind, DISPPARAMS& parameters) {
    const DISPID id = memberId(*object_, name);
    const HRESULT result =
        object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters, nullptr, nullptr, nullptr);
    if (FAILED(result))
      throw std::runtime_error("the browser refused " + narrow(name) + " (" + hresultText(result) + ")");
  }

  // Declared first: COM stays up until the object is released.
  ComScope com_;
  IDispatch* object_;
};

}  // namespace

// The control is created and released at once only to learn whether creation works; false covers
// an unregistered class as well as a server that fails to load.
bool Win32Registry::createFlashInstance() {
  ComScope com;
  IUnknown* instance = nullptr;
  const HRESULT result = ::CoCreateInstance(
      kFlashClass, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
      reinterpret_cast<void**>(&instance));
  if (FAILED(result) || !instance) return false;
  instance->Release();
  return true;
}

std::optional<std::string> Win32Registry::flashServerPath(std::size_t capacity) {
  if (capacity == 0) return std::nullopt;
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, kFlashServerKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::vector<wchar_t> buffer(capacity, L'\0');
  DWORD type = 0;
  // A value longer than the buffer makes the call fail with ERROR_MORE_DATA, which the status
  // check turns into nullopt.
  DWORD bytes = static_cast<DWORD>(capacity * sizeof(wchar_t));
  const LONG status =
      ::RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes);
  ::RegCloseKey(key);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
  // The stored string need not end in a zero; without room for one it did
  // not fit.
  std::size_t length = 0;
  while (length < capacity && buffer[length] != L'\0') ++length;
  // With capacity 260 and a stored value of 260 characters and no zero, length reaches 260 and the
  // path is rejected; an empty default value is rejected too.
  if (length == capacity || length == 0) return std::nullopt;
  std::wstring path(buffer.data(), length);
  if (type == REG_EXPAND_SZ) {
    // The first call returns the size including the terminating zero; the second must return the
    // same count, and resize drops that zero, so "%SystemRoot%\x.dll" with SystemRoot C:\Windows
    // gives needed 17 and a path of 16.
    const DWORD needed = ::ExpandEnvironmentStringsW(path.c_str(), nullptr, 0);
    std::wstring expanded(needed, L'\0');
    if (needed == 0 || ::ExpandEnvironmentStringsW(path.c_str(), expanded.data(), needed) != needed) {
      return std::nullopt;
    }
    expanded.resize(needed - 1);
    path = expanded;
  }
  for (wchar_t& c : path) {
    if (c == L'\\') c = L'/';
  }
  return narrow(path);
}

std::optional<FileVersion> Win32Registry::fileVersion(const std::string& path) {
  std::wstring name = wide(path);
  for (wchar_t& c : name) {
    if (c == L'/') c = L'\\';
  }
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(name.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<BYTE> resource(size);
  if (!::GetFileVersionInfoW(name.c_str(), 0, size, resource.data())) return std::nullopt;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedSize = 0;
  // The root block must be a complete VS_FIXEDFILEINFO with its signature before its fields are
  // read.
  if (!::VerQueryValueW(resource.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) || !fixed ||
      fixedSize < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != 0xFEEF04BD) {
    return std::nullopt;
  }
  // The high word comes first in each half, so dwFileVersionMS 0x000A0003 gives the leading
  // numbers 10 and 3.
  return FileVersion{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                     HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
}

std::unique_ptr<Browser> Win32Registry::createBrowser() {
  ComScope com;
  CLSID browserClass{};
  // The programmatic identifier is resolved first so a missing registration gets its own message.
  HRESULT result = ::CLSIDFromProgID(L"InternetExplorer.Application", &browserClass);
  if (FAILED(result))
    throw std::runtime_error("no InternetExplorer.Application (" + hresultText(result) + ")");
  IDispatch* object = nullptr;
  result = ::CoCreateInstance(browserClass, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                              IID_IDispatch, reinterpret_cast<void**>(&object));
  if (FAILED(result) || !object) {
    throw std::runtime_error("cannot start InternetExplorer.Application (" + hresultText(result) + ")");
  }
  // The browser takes over the one reference and releases it in its destructor; its own ComScope
  // keeps COM up after this call's scope ends.
  return std::make_unique<Win32Browser>(object);
}

bool Win32Registry::findWindowOfClass(const std::string& className) {
  return ::FindWindowW(wide(className).c_str(), nullptr) != nullptr;
}

void Win32Registry::bringWindowOfClassToFront(const std::string& className) {
  const HWND window = ::FindWindowW(wide(className).c_str(), nullptr);
  if (!window) return;
  // A minimized window is restored first, or coming to the foreground would leave it on the
  // taskbar.
  if (::IsIconic(window)) ::ShowWindow(window, SW_RESTORE);
  ::SetForegroundWindow(window);
}

}  // namespace ztk
