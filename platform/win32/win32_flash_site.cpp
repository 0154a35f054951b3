// The Flash control's container. It offers exactly what a windowed control
// needs to run in place: a window, a frame without menus, tool space or
// accelerators, and rectangles that follow the player's bounds. It offers no
// windowless site, so the control makes a window of its own, which the
// player subclasses for the input filter.
#include "platform/win32/win32_flash_site.h"

namespace ztk::win32 {

STDMETHODIMP FlashSite::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
    *out = static_cast<IOleClientSite*>(this);
  } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
    *out = static_cast<IOleInPlaceSite*>(this);
  } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
    *out = static_cast<IOleInPlaceFrame*>(this);
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) FlashSite::AddRef() {
  return ++references_;
}

STDMETHODIMP_(ULONG) FlashSite::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP FlashSite::SaveObject() {
  return E_NOTIMPL;
}

STDMETHODIMP FlashSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP FlashSite::GetContainer(IOleContainer** container) {
  if (container) *container = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP FlashSite::ShowObject() {
  return S_OK;
}

STDMETHODIMP FlashSite::OnShowWindow(BOOL) {
  return S_OK;
}

STDMETHODIMP FlashSite::RequestNewObjectLayout() {
  return E_NOTIMPL;
}

STDMETHODIMP FlashSite::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = parent_;
  return S_OK;
}

STDMETHODIMP FlashSite::ContextSensitiveHelp(BOOL) {
  return E_NOTIMPL;
}

STDMETHODIMP FlashSite::CanInPlaceActivate() {
  return S_OK;
}

STDMETHODIMP FlashSite::OnInPlaceActivate() {
  return S_OK;
}

STDMETHODIMP FlashSite::OnUIActivate() {
  return S_OK;
}

STDMETHODIMP FlashSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                         LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
  if (!frame || !document || !position || !clip || !info) return E_POINTER;
  *frame = this;
  AddRef();
  *document = nullptr;
  *position = place_;
  *clip = place_;
  info->cb = sizeof(OLEINPLACEFRAMEINFO);
  info->fMDIApp = FALSE;
  info->hwndFrame = parent_;
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

STDMETHODIMP FlashSite::Scroll(SIZE) {
  return E_NOTIMPL;
}

STDMETHODIMP FlashSite::OnUIDeactivate(BOOL) {
  return S_OK;
}

STDMETHODIMP FlashSite::OnInPlaceDeactivate() {
  return S_OK;
}

STDMETHODIMP FlashSite::DiscardUndoState() {
  return E_NOTIMPL;
}

STDMETHODIMP FlashSite::DeactivateAndUndo() {
  return E_NOTIMPL;
}

STDMETHODIMP FlashSite::OnPosRectChange(LPCRECT position) {
  // The control's wish is granted only within the place the shell gave it.
  if (inPlace_ && position) inPlace_->SetObjectRects(&place_, &place_);
  return S_OK;
}

STDMETHODIMP FlashSite::GetBorder(LPRECT) {
  return INPLACE_E_NOTOOLSPACE;
}

STDMETHODIMP FlashSite::RequestBorderSpace(LPCBORDERWIDTHS) {
  return INPLACE_E_NOTOOLSPACE;
}

STDMETHODIMP FlashSite::SetBorderSpace(LPCBORDERWIDTHS) {
  return OLE_E_INVALIDRECT;
}

STDMETHODIMP FlashSite::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) {
  return S_OK;
}

STDMETHODIMP FlashSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) {
  return E_NOTIMPL;
}

STDMETHODIMP FlashSite::SetMenu(HMENU, HOLEMENU, HWND) {
  return S_OK;
}

STDMETHODIMP FlashSite::RemoveMenus(HMENU) {
  return E_NOTIMPL;
}

STDMETHODIMP FlashSite::SetStatusText(LPCOLESTR) {
  return S_OK;
}

STDMETHODIMP FlashSite::EnableModeless(BOOL) {
  return S_OK;
}

STDMETHODIMP FlashSite::TranslateAccelerator(LPMSG, WORD) {
  return S_FALSE;
}

}  // namespace ztk::win32
