// The stand-in as an in-process server: its class object, and the
// registration regsvr32 asks for, which puts it where the real player's is.
#include <ocidl.h>
#include <windows.h>

#include <new>
#include <string>

#include "tests/win32/flash_standin/flash_control.h"
#include "tests/win32/flash_standin/standin_ids.h"

// Set once in DllMain; the player's window class is registered under it, and DllRegisterServer
// reads the module's path from it.
HINSTANCE standinModule = nullptr;

namespace {

// A single static instance, so AddRef and Release return fixed counts and nothing is ever deleted.
class ClassFactory : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // One factory for the module's whole life.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  // Release drops this function's own reference after the query, so on success only the caller's
  // reference remains, and on an unsupported iid the error is returned with a null object.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // nothrow makes an allocation failure come back as E_OUTOFMEMORY instead of an exception
    // across the COM boundary.
    auto* control = new (std::nothrow) standin::FlashControl;
    if (!control) return E_OUTOFMEMORY;
    const HRESULT result = control->QueryInterface(iid, object);
    control->Release();
    return result;
  }
  // The module never unloads, so there is nothing to lock.
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

ClassFactory factory;

LONG setString(HKEY key, const wchar_t* name, const std::wstring& value) {
  return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

}  // namespace

// DisableThreadLibraryCalls stops the thread attach and detach notifications, which this DllMain
// ignores anyway.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    standinModule = module;
    ::DisableThreadLibraryCalls(module);
  }
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (clsid != standin::kFlashClass) return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(iid, object);
}

// The window classes the stand-in registers point into this module, so it
// stays loaded once COM has loaded it.
STDAPI DllCanUnloadNow() {
  return S_FALSE;
}

// A module path of MAX_PATH characters or more is refused, since GetModuleFileNameW truncates it.
// Each write runs only if the one before it succeeded, the first failing status decides the
// result, and every key that was opened is closed either way.
STDAPI DllRegisterServer() {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(standinModule, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return SELFREG_E_CLASS;
  HKEY classKey = nullptr;
  HKEY serverKey = nullptr;
  const std::wstring classKeyName = standin::kFlashClassKey;
  if (::RegCreateKeyExW(HKEY_CLASSES_ROOT, classKeyName.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &classKey,
                        nullptr) != ERROR_SUCCESS) {
    return SELFREG_E_CLASS;
  }
  // A null value name writes the key's default value.
  LONG status = setString(classKey, nullptr, L"Shockwave Flash Object");
  if (status == ERROR_SUCCESS) {
    status = ::RegCreateKeyExW(classKey, L"InprocServer32", 0, nullptr, 0, KEY_WRITE, nullptr, &serverKey,
                               nullptr);
  }
  if (status == ERROR_SUCCESS) status = setString(serverKey, nullptr, std::wstring(path, length));
  if (status == ERROR_SUCCESS) status = setString(serverKey, L"ThreadingModel", L"Apartment");
  if (serverKey) ::RegCloseKey(serverKey);
  ::RegCloseKey(classKey);
  return status == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer() {
  // A class key that is already absent still counts as unregistered.
  const LONG status = ::RegDeleteTreeW(HKEY_CLASSES_ROOT, standin::kFlashClassKey);
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}
