/*
 * A reference-counted IDispatch answers IUnknown, IDispatch and the control's event interface with
 * the same pointer. Invoke acts only on FlashCall: it reads the first argument as a UTF-16 string
 * and hands it to the handler. Type information and name lookup are refused, and once detach
 * empties the handler, every event is dropped.
 */
#include "platform/win32/win32_flash_events.h"

#include "platform/win32/win32_callback_guard.h"

namespace ztk::win32 {

const CLSID kFlashClass = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const IID kFlashEventInterface = {
    0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

namespace {
constexpr DISPID kFlashCall = 197;
}

STDMETHODIMP FlashEventSink::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kFlashEventInterface) {
    *out = static_cast<IDispatch*>(this);
    // Each pointer handed out carries its own reference, which the caller must release.
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) FlashEventSink::AddRef() {
  return ++references_;
}

STDMETHODIMP_(ULONG) FlashEventSink::Release() {
  const ULONG left = --references_;
  // The destructor is private, so a sink is freed only here; it starts with the single reference
  // its creator holds.
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP FlashEventSink::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}

STDMETHODIMP FlashEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP FlashEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}

STDMETHODIMP FlashEventSink::Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                    EXCEPINFO*, UINT*) {
  if (result) ::VariantInit(result);
  if (member != kFlashCall || !onFlashCall_ || !params || params->cArgs < 1) return S_OK;
  // The first argument comes last in the array.
  const VARIANT& argument = params->rgvarg[params->cArgs - 1];
  // An argument held by reference is read through its pointer; any other type leaves text null.
  const BSTR text = argument.vt == VT_BSTR                ? argument.bstrVal
                    : argument.vt == (VT_BSTR | VT_BYREF) ? *argument.pbstrVal
                                                          : nullptr;
  if (!text) return S_OK;
  const std::u16string request(reinterpret_cast<const char16_t*>(text), ::SysStringLen(text));
  // The handler may release the player, and with it this sink.
  AddRef();
  // The copy keeps the function alive even if the handler detaches this sink while it runs.
  auto handler = onFlashCall_;
  guarded([&] { handler(request); });
  Release();
  return S_OK;
}

}  // namespace ztk::win32
