/*
 * Provides a minimal OLE container site and an IDispatch event sink for embedding the control in
 * tests. The host creates its own top-level window in its constructor and destroys it in its
 * destructor. The control reaches that window through GetWindow, and its placement through
 * GetWindowContext, which reports the client rectangle. QueryInterface hands out either the
 * client-site or the in-place-site view, and most other notifications just return S_OK or
 * E_NOTIMPL. The sink accepts IUnknown, IDispatch and the events IID, and Invoke appends each
 * call's DISPID and single string argument to events in arrival order.
 */
#include "tests/win32/standin_host.h"

namespace ztk::wintest {

namespace {
constexpr IID kFlashEvents = {0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
}

StandinHost::StandinHost() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = ::DefWindowProcW;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"ZtkStandinTestHost";
  ::RegisterClassW(&windowClass);
  window_ =
      ::CreateWindowExW(0, windowClass.lpszClassName, L"stand-in host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                        0, 0, 800, 600, nullptr, nullptr, windowClass.hInstance, nullptr);
}

StandinHost::~StandinHost() {
  ::DestroyWindow(window_);
}

HRESULT StandinHost::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  // No AddRef here; the host's count is fixed, so nothing has to balance it.
  if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
    *object = static_cast<IOleClientSite*>(this);
  } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
    *object = static_cast<IOleInPlaceSite*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  return S_OK;
}

HRESULT StandinHost::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}

HRESULT StandinHost::GetContainer(IOleContainer** container) {
  if (container) *container = nullptr;
  return E_NOINTERFACE;
}

HRESULT StandinHost::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = window_;
  return S_OK;
}

// Both the position and clip rectangles are the host's whole client area. Frame and document are
// reported as absent, and the frame info is left unfilled.
HRESULT StandinHost::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                      LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO) {
  if (frame) *frame = nullptr;
  if (document) *document = nullptr;
  ::GetClientRect(window_, position);
  ::GetClientRect(window_, clip);
  return S_OK;
}

HRESULT EventSink::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kFlashEvents) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT EventSink::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}

HRESULT EventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                          UINT*) {
  Event event{id, {}};
  // Only a call with exactly one string argument keeps its text; any other call is still recorded,
  // with an empty argument. SysStringLen keeps the full length, embedded nulls included.
  if (parameters && parameters->cArgs == 1 && parameters->rgvarg[0].vt == VT_BSTR) {
    const BSTR text = parameters->rgvarg[0].bstrVal;
    event.argument.assign(text, ::SysStringLen(text));
  }
  events.push_back(event);
  return S_OK;
}

}  // namespace ztk::wintest
