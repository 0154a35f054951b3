// The stand-in control's identity and its life as an embedded object: the
// client site, activation in place in a child window of its own, and the
// window messages that reach that window. Its automation side is in
// flash_dispatch.cpp.
#include "tests/win32/flash_standin/flash_control.h"

#include <cstdio>

#include "tests/win32/flash_standin/standin_ids.h"
#include "tests/win32/flash_standin/standin_log.h"

// The module's instance handle, used to register the window class and create the child window.
extern HINSTANCE standinModule;

namespace standin {

namespace {

// Registered on the first in-place activation in the process; later activations reuse it.
constexpr const wchar_t* kWindowClass = L"ZtkFlashStandin";

// {10, 20, 785, 582} becomes "10 20 785 582".
std::string rectText(const RECT& rect) {
  return std::to_string(rect.left) + " " + std::to_string(rect.top) + " " + std::to_string(rect.right) + " " +
         std::to_string(rect.bottom);
}

template <typename Interface>
void releaseAndClear(Interface*& pointer) {
  if (!pointer) return;
  pointer->Release();
  pointer = nullptr;
}

}  // namespace

// events_ gets the control as owner, so connection-point references count on the control. It is
// declared before player_, so it already exists when the player's callback first fires a FlashCall
// event.
FlashControl::FlashControl()
    : events_(*this),
      player_([this](const std::wstring& request) { events_.fire(kDispidFlashCall, request); }) {
  logLine("created");
}

// The window is destroyed first while the object is still whole, because its procedure reads the
// control pointer from the window's extra bytes.
FlashControl::~FlashControl() {
  if (window_) ::DestroyWindow(window_);
  releaseAndClear(inPlaceSite_);
  releaseAndClear(site_);
  releaseAndClear(adviseHolder_);
  logLine("destroyed");
}

// IOleWindow is answered through IOleInPlaceObject and IPersist through IPersistStreamInit. Each
// success adds to the one shared count.
HRESULT FlashControl::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid == IID_IUnknown || iid == IID_IOleObject) {
    *object = static_cast<IOleObject*>(this);
  } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject) {
    *object = static_cast<IOleInPlaceObject*>(this);
  } else if (iid == IID_IOleInPlaceActiveObject) {
    *object = static_cast<IOleInPlaceActiveObject*>(this);
  } else if (iid == IID_IOleControl) {
    *object = static_cast<IOleControl*>(this);
  } else if (iid == IID_IDispatch) {
    *object = static_cast<IDispatch*>(this);
  } else if (iid == IID_IPersist || iid == IID_IPersistStreamInit) {
    *object = static_cast<IPersistStreamInit*>(this);
  } else if (iid == IID_IPersistPropertyBag) {
    *object = static_cast<IPersistPropertyBag*>(this);
  } else if (iid == IID_IConnectionPointContainer) {
    *object = static_cast<IConnectionPointContainer*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

// The count starts at 1, so whoever creates the control owns the first reference.
ULONG FlashControl::AddRef() {
  return ++references_;
}

ULONG FlashControl::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT FlashControl::SetClientSite(IOleClientSite* site) {
  logLine(site ? "SetClientSite" : "SetClientSite null");
  // The new site is AddRef'd before the old one is released, so setting the same site again does
  // not free it.
  if (site) site->AddRef();
  releaseAndClear(site_);
  site_ = site;
  return S_OK;
}

HRESULT FlashControl::GetClientSite(IOleClientSite** site) {
  if (!site) return E_POINTER;
  *site = site_;
  if (site_) site_->AddRef();
  return S_OK;
}

// The save option is ignored; deactivation runs before the advise sinks hear of the close.
HRESULT FlashControl::Close(DWORD) {
  logLine("Close");
  InPlaceDeactivate();
  if (adviseHolder_) adviseHolder_->SendOnClose();
  return S_OK;
}

HRESULT FlashControl::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}

HRESULT FlashControl::GetClipboardData(DWORD, IDataObject** data) {
  if (data) *data = nullptr;
  return E_NOTIMPL;
}

// A site passed with the verb is preferred over the stored one. The parent window and rectangle
// given here are ignored: both are taken from the in-place site.
HRESULT FlashControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT) {
  logLine("DoVerb " + std::to_string(verb));
  switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_UIACTIVATE: return activateInPlace(site ? site : site_, true);
    case OLEIVERB_INPLACEACTIVATE: return activateInPlace(site ? site : site_, false);
    case OLEIVERB_HIDE:
      if (window_) ::ShowWindow(window_, SW_HIDE);
      return S_OK;
    default: return OLEOBJ_S_INVALIDVERB;
  }
}

// Three stages, each skipped when already done: obtain the in-place site, create the window,
// UI-activate. Repeated DoVerb calls therefore add no windows or site references.
HRESULT FlashControl::activateInPlace(IOleClientSite* site, bool uiActivate) {
  if (!site) return E_UNEXPECTED;
  if (!inPlaceSite_) {
    IOleInPlaceSite* inPlaceSite = nullptr;
    if (FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlaceSite)))) {
      logLine("no in-place site");
      return E_NOINTERFACE;
    }
    // Only S_OK allows activation; S_FALSE from the site refuses it like an error does.
    if (inPlaceSite->CanInPlaceActivate() != S_OK) {
      inPlaceSite->Release();
      return E_FAIL;
    }
    inPlaceSite_ = inPlaceSite;
    inPlaceSite_->OnInPlaceActivate();
  }
  if (!window_) {
    HWND parent = nullptr;
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* document = nullptr;
    RECT position{}, clip{};
    OLEINPLACEFRAMEINFO frameInfo{};
    frameInfo.cb = sizeof frameInfo;
    if (FAILED(inPlaceSite_->GetWindow(&parent)) ||
        FAILED(inPlaceSite_->GetWindowContext(&frame, &document, &position, &clip, &frameInfo))) {
      logLine("no window from the in-place site");
      return E_FAIL;
    }
    // Only the parent and the position rectangle are used; the frame and document windows are
    // released at once.
    releaseAndClear(frame);
    releaseAndClear(document);
    WNDCLASSW windowClass{};
    windowClass.style = CS_DBLCLKS;
    // The control's pointer lives in the window's own extra bytes: a host
    // that subclasses the window may take GWLP_USERDATA for itself.
    windowClass.cbWndExtra = sizeof(FlashControl*);
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = standinModule;
    windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // The system colour index plus one, as the window-class convention asks for a system-colour
    // brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kWindowClass;
    ::RegisterClassW(&windowClass);  // fails harmlessly when registered already
    // The size comes from the site's rectangle: {10, 20, 785, 582} gives a 775 by 562 window at
    // 10, 20.
    window_ = ::CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP,
                                position.left, position.top, position.right - position.left,
                                position.bottom - position.top, parent, nullptr, standinModule, nullptr);
    if (!window_) {
      logLine("window not created");
      return E_FAIL;
    }
    ::SetWindowLongPtrW(window_, 0, reinterpret_cast<LONG_PTR>(this));
    logLine("window " + rectText(position));
  }
  // UI activation is reported to the site once, until UIDeactivate clears the flag.
  if (uiActivate && !uiActive_) {
    uiActive_ = true;
    inPlaceSite_->OnUIActivate();
    ::SetFocus(window_);
  }
  return S_OK;
}

HRESULT FlashControl::EnumVerbs(IEnumOLEVERB** verbs) {
  if (verbs) *verbs = nullptr;
  return OLEOBJ_E_NOVERBS;
}

HRESULT FlashControl::GetUserClassID(CLSID* clsid) {
  return GetClassID(clsid);
}

// The user-type name comes from the registry entries for the control's class.
HRESULT FlashControl::GetUserType(DWORD form, LPOLESTR* type) {
  return ::OleRegGetUserType(kFlashClass, form, type);
}

// Only the content aspect is accepted. The extent is stored and read back, but it does not size
// the window; SetObjectRects does.
HRESULT FlashControl::SetExtent(DWORD aspect, SIZEL* size) {
  if (!size) return E_POINTER;
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  extent_ = *size;
  logLine("SetExtent " + std::to_string(size->cx) + " " + std::to_string(size->cy));
  return S_OK;
}

HRESULT FlashControl::GetExtent(DWORD aspect, SIZEL* size) {
  if (!size) return E_POINTER;
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  *size = extent_;
  return S_OK;
}

HRESULT FlashControl::Advise(IAdviseSink* sink, DWORD* connection) {
  // The advise holder is made on the first Advise; a failure to make it is reported as out of
  // memory.
  if (!adviseHolder_ && FAILED(::CreateOleAdviseHolder(&adviseHolder_))) return E_OUTOFMEMORY;
  return adviseHolder_->Advise(sink, connection);
}

HRESULT FlashControl::Unadvise(DWORD connection) {
  // Before any Advise there is no holder, so every connection number is unknown.
  return adviseHolder_ ? adviseHolder_->Unadvise(connection) : OLE_E_NOCONNECTION;
}

HRESULT FlashControl::EnumAdvise(IEnumSTATDATA** advise) {
  if (!advise) return E_POINTER;
  *advise = nullptr;
  // With no holder, success is returned with a null enumerator.
  return adviseHolder_ ? adviseHolder_->EnumAdvise(advise) : S_OK;
}

HRESULT FlashControl::GetMiscStatus(DWORD, DWORD* status) {
  if (!status) return E_POINTER;
  *status = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT |
            OLEMISC_CANTLINKINSIDE | OLEMISC_RECOMPOSEONRESIZE;
  return S_OK;
}

HRESULT FlashControl::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = window_;
  // E_FAIL until activation has made the window, and again after deactivation or after the host
  // destroys it.
  return window_ ? S_OK : E_FAIL;
}

// Does nothing when not in place. The order is UI deactivation, then the window, then
// OnInPlaceDeactivate, and only then the site reference is dropped.
HRESULT FlashControl::InPlaceDeactivate() {
  if (!inPlaceSite_) return S_OK;
  logLine("InPlaceDeactivate");
  UIDeactivate();
  if (window_) {
    ::DestroyWindow(window_);
    window_ = nullptr;
  }
  inPlaceSite_->OnInPlaceDeactivate();
  releaseAndClear(inPlaceSite_);
  return S_OK;
}

HRESULT FlashControl::UIDeactivate() {
  if (!uiActive_) return S_OK;
  uiActive_ = false;
  // FALSE tells the site no undo state is kept.
  if (inPlaceSite_) inPlaceSite_->OnUIDeactivate(FALSE);
  return S_OK;
}

// Before the window exists the rectangles are only logged; nothing stores them for later.
HRESULT FlashControl::SetObjectRects(LPCRECT position, LPCRECT clip) {
  if (!position) return E_POINTER;
  logLine("SetObjectRects " + rectText(*position) + (clip ? " clip " + rectText(*clip) : std::string()));
  if (window_) {
    ::MoveWindow(window_, position->left, position->top, position->right - position->left,
                 position->bottom - position->top, TRUE);
  }
  return S_OK;
}

HRESULT FlashControl::GetControlInfo(CONTROLINFO* info) {
  // No keyboard accelerators are offered to the host.
  if (!info) return E_POINTER;
  info->hAccel = nullptr;
  info->cAccel = 0;
  info->dwFlags = 0;
  return S_OK;
}

LRESULT CALLBACK FlashControl::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages sent during CreateWindowExW arrive before SetWindowLongPtrW stores the pointer, so
  // they find null and are not logged.
  auto* control = reinterpret_cast<FlashControl*>(::GetWindowLongPtrW(window, 0));
  if (control) control->logWindowMessage(message, wParam, lParam);
  // A host may destroy its window, and ours with it, before it closes us.
  if (message == WM_NCDESTROY && control) control->window_ = nullptr;
  // The real player takes the keyboard focus when it is clicked.
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) ::SetFocus(window);
  // Asks a dialog host to pass every key, Tab and arrows included, instead of using them for
  // navigation.
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// Only the listed messages are logged, one line each. Button messages log wParam and signed
// coordinates: lParam 0xFFFF0005 gives x 5 and y -1. Focus and context-menu messages log their
// name only; the rest log wParam.
void FlashControl::logWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  struct Named {
    UINT message;
    const char* name;
    bool point;
  };
  // Input the player sees, and the focus: what a host's filter decides on.
  static constexpr Named kLogged[] = {
      {WM_KEYDOWN, "WM_KEYDOWN", false},
      {WM_KEYUP, "WM_KEYUP", false},
      {WM_SYSKEYDOWN, "WM_SYSKEYDOWN", false},
      {WM_SYSKEYUP, "WM_SYSKEYUP", false},
      {WM_CHAR, "WM_CHAR", false},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN", true},
      {WM_LBUTTONUP, "WM_LBUTTONUP", true},
      {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK", true},
      {WM_RBUTTONDOWN, "WM_RBUTTONDOWN", true},
      {WM_RBUTTONUP, "WM_RBUTTONUP", true},
      {WM_RBUTTONDBLCLK, "WM_RBUTTONDBLCLK", true},
      {WM_MBUTTONDOWN, "WM_MBUTTONDOWN", true},
      {WM_MBUTTONUP, "WM_MBUTTONUP", true},
      {WM_MOUSEWHEEL, "WM_MOUSEWHEEL", false},
      {WM_CONTEXTMENU, "WM_CONTEXTMENU", false},
      {WM_SETFOCUS, "WM_SETFOCUS", false},
      {WM_KILLFOCUS, "WM_KILLFOCUS", false},
  };
  for (const Named& named : kLogged) {
    if (named.message != message) continue;
    // The longest name plus a hex value and two ints fits; snprintf would truncate rather than
    // overrun.
    char line[96];
    if (named.point) {
      std::snprintf(line, sizeof line, "%s 0x%X %d %d", named.name, static_cast<unsigned>(wParam),
                    static_cast<int>(static_cast<short>(LOWORD(lParam))),
                    static_cast<int>(static_cast<short>(HIWORD(lParam))));
    } else if (message == WM_SETFOCUS || message == WM_KILLFOCUS || message == WM_CONTEXTMENU) {
      std::snprintf(line, sizeof line, "%s", named.name);
    } else {
      std::snprintf(line, sizeof line, "%s 0x%X", named.name, static_cast<unsigned>(wParam));
    }
    logLine(line);
    // The first match ends the search; unlisted messages leave no line.
    return;
  }
}

}  // namespace standin
