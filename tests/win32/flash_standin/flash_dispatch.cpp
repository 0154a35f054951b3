// The stand-in control's automation side: the player's members by name,
// the event connection, persistence that keeps nothing, and the script
// player behind `Movie` and `CallFunction`.
#include <cwchar>

#include "tests/win32/flash_standin/flash_control.h"
#include "tests/win32/flash_standin/standin_ids.h"
#include "tests/win32/flash_standin/standin_log.h"

namespace standin {

namespace {

struct Member {
  const wchar_t* name;
  DISPID id;
};

// Names compare without case, as the real player's type information does.
constexpr Member kMembers[] = {
    {L"Movie", kDispidMovie},
    {L"ScaleMode", kDispidScaleMode},
    {L"CallFunction", kDispidCallFunction},
};

// Copies a BSTR by its stored length, so embedded nulls are kept, and a null BSTR reads as empty
// text.
std::wstring text(BSTR value) {
  return value ? std::wstring(value, ::SysStringLen(value)) : std::wstring();
}

}  // namespace

// Reports no type information, so a host can only bind by name through GetIDsOfNames; GetTypeInfo
// below refuses every index to match.
HRESULT FlashControl::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT FlashControl::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

// Resolves only names[0], the member itself. Every slot is first set to DISPID_UNKNOWN, so a
// failure leaves no stale identifiers. For example, {"movie"} yields 102 through the case-blind
// compare, while {"Movie", "x"} still fills ids[0] but returns DISP_E_UNKNOWNNAME because of the
// second name.
HRESULT FlashControl::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids || count == 0) return E_POINTER;
  HRESULT result = S_OK;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  for (const Member& member : kMembers) {
    if (::_wcsicmp(member.name, names[0]) == 0) ids[0] = member.id;
  }
  if (ids[0] == DISPID_UNKNOWN) {
    logLine("GetIDsOfNames unknown " + utf8(names[0]));
    result = DISP_E_UNKNOWNNAME;
  }
  // Our members take no named arguments.
  if (count > 1) result = DISP_E_UNKNOWNNAME;
  return result;
}

// Routes by identifier and flags. The two properties take a put with exactly one argument or a get
// with none, and CallFunction is accepted only as a method; any other pairing is
// DISP_E_MEMBERNOTFOUND. A put is tested before a get, so flags that carry both act as a put.
HRESULT FlashControl::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                             EXCEPINFO* exception, UINT* argumentError) {
  if (!parameters) return E_POINTER;
  if (argumentError) *argumentError = 0;
  switch (id) {
    case kDispidMovie:
    case kDispidScaleMode:
      if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        if (parameters->cArgs != 1) return DISP_E_BADPARAMCOUNT;
        return putProperty(id, parameters->rgvarg[0]);
      }
      if (flags & DISPATCH_PROPERTYGET) {
        if (parameters->cArgs != 0) return DISP_E_BADPARAMCOUNT;
        return getProperty(id, result);
      }
      return DISP_E_MEMBERNOTFOUND;
    case kDispidCallFunction:
      if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
      return callFunction(parameters, result, exception);
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

// Coerces the value as automation does, so Movie accepts anything convertible to a string and
// ScaleMode anything convertible to a 32-bit integer. Setting Movie loads the script right away,
// replacing whatever the player held.
HRESULT FlashControl::putProperty(DISPID id, const VARIANT& value) {
  VARIANT converted;
  ::VariantInit(&converted);
  const VARTYPE type = id == kDispidMovie ? VT_BSTR : VT_I4;
  if (FAILED(::VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, type)))
    return DISP_E_TYPEMISMATCH;
  if (id == kDispidMovie) {
    movie_ = text(converted.bstrVal);
    ::VariantClear(&converted);
    logLine("Movie " + utf8(movie_));
    player_.load(movie_);
  } else {
    scaleMode_ = converted.lVal;
    logLine("ScaleMode " + std::to_string(scaleMode_));
  }
  return S_OK;
}

// A null result pointer is accepted and nothing is returned; the BSTR handed out is a new
// allocation the caller must free.
HRESULT FlashControl::getProperty(DISPID id, VARIANT* result) {
  if (!result) return S_OK;
  ::VariantInit(result);
  if (id == kDispidMovie) {
    result->vt = VT_BSTR;
    result->bstrVal = ::SysAllocStringLen(movie_.data(), static_cast<UINT>(movie_.size()));
  } else {
    result->vt = VT_I4;
    result->lVal = scaleMode_;
  }
  return S_OK;
}

// The single argument is coerced to a string and passed to the player as UTF-8; the player's
// answer comes back as a newly allocated BSTR.
HRESULT FlashControl::callFunction(DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception) {
  if (parameters->cArgs != 1) return DISP_E_BADPARAMCOUNT;
  VARIANT request;
  ::VariantInit(&request);
  if (FAILED(::VariantChangeType(&request, &parameters->rgvarg[0], 0, VT_BSTR))) return DISP_E_TYPEMISMATCH;
  const std::string requestText = utf8(text(request.bstrVal));
  ::VariantClear(&request);
  logLine("CallFunction " + requestText);
  std::string answer;
  if (!player_.callFunction(requestText, answer)) {
    // What the real player reports for a function the movie did not
    // register.
    if (exception) {
      *exception = EXCEPINFO{};
      exception->scode = E_FAIL;
      exception->bstrSource = ::SysAllocString(L"ShockwaveFlash");
      exception->bstrDescription = ::SysAllocString(L"Error calling method on NPObject.");
    }
    // Without an EXCEPINFO to carry the description, the failure is reported as plain E_FAIL.
    return exception ? DISP_E_EXCEPTION : E_FAIL;
  }
  if (result) {
    ::VariantInit(result);
    const std::wstring wideAnswer = wide(answer);
    result->vt = VT_BSTR;
    result->bstrVal = ::SysAllocStringLen(wideAnswer.data(), static_cast<UINT>(wideAnswer.size()));
  }
  return S_OK;
}

HRESULT FlashControl::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = kFlashClass;
  return S_OK;
}

// Any stream is accepted unread; only the log shows that a host tried to restore state.
HRESULT FlashControl::Load(LPSTREAM) {
  logLine("Load stream");
  return S_OK;
}

HRESULT FlashControl::GetSizeMax(ULARGE_INTEGER* size) {
  if (!size) return E_POINTER;
  size->QuadPart = 0;
  return S_OK;
}

HRESULT FlashControl::InitNew() {
  logLine("InitNew");
  return S_OK;
}

HRESULT FlashControl::Load(IPropertyBag*, IErrorLog*) {
  logLine("Load property bag");
  return S_OK;
}

HRESULT FlashControl::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (points) *points = nullptr;
  return E_NOTIMPL;
}

// Hands out the embedded events_ member with one reference added for the caller; any other
// interface identifier gets CONNECT_E_NOCONNECTION with a null point.
HRESULT FlashControl::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (iid != kFlashEvents) return CONNECT_E_NOCONNECTION;
  *point = &events_;
  events_.AddRef();
  return S_OK;
}

}  // namespace standin
