// Speech through SAPI 5.
//
// Implements: a new voice object of the class SpVoice for each voice, and
// `Speak` with the text and flags 0 (return when the speech has ended),
// called through the object's automation interface by name. The system's
// default voice, rate and volume are used as they are.
// Does not implement: the voice's vtable interface. SAPI's voice object is
// dual, so automation reaches the same `Speak`; what is registered under the
// class and cannot be spoken to by name (no automation interface, or one
// that does not know `Speak`) counts as no voice at all, found out when the
// voice is created rather than in the middle of a sentence.
#include "platform/win32/win32_speech.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace ztk {

namespace {

// SpVoice.
constexpr CLSID kVoiceClass = {0x96749377, 0x3391, 0x11D2, {0x9E, 0xE3, 0x00, 0xC0, 0x4F, 0x79, 0x73, 0x96}};

// SVSFDefault: synchronous, the text spoken as plain text.
constexpr long kSpeakAndWait = 0;

std::string withResult(const char* what, HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  return std::string(what) + " (" + code + ")";
}

// COM on this thread for as long as a voice lives. The window may have set
// the thread up already, in whatever apartment it chose; a voice then joins
// it and leaves it as it was.
class ComOnThisThread {
 public:
  ComOnThisThread() {
    const HRESULT result = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    joined_ = SUCCEEDED(result);
    if (FAILED(result) && result != RPC_E_CHANGED_MODE) {
      throw SpeechError(withResult("COM could not be started", result));
    }
  }
  ~ComOnThisThread() {
    if (joined_) ::CoUninitialize();
  }
  ComOnThisThread(const ComOnThisThread&) = delete;
  ComOnThisThread& operator=(const ComOnThisThread&) = delete;

 private:
  bool joined_ = false;
};

class SapiVoice : public Voice {
 public:
  SapiVoice() {
    IUnknown* object = nullptr;
    HRESULT result =
        ::CoCreateInstance(kVoiceClass, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object));
    if (FAILED(result)) throw SpeechError(withResult("no voice could be created", result));
    result = object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&voice_));
    object->Release();
    if (FAILED(result)) throw SpeechError(withResult("the voice has no automation interface", result));
    wchar_t name[] = L"Speak";
    LPOLESTR names[] = {name};
    result = voice_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &speak_);
    if (FAILED(result)) {
      voice_->Release();
      throw SpeechError(withResult("the voice cannot speak", result));
    }
  }
  ~SapiVoice() override { voice_->Release(); }
  SapiVoice(const SapiVoice&) = delete;
  SapiVoice& operator=(const SapiVoice&) = delete;

  void speak(const std::u16string& text) override {
    BSTR spoken =
        ::SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
    if (!spoken && !text.empty()) throw SpeechError("no memory for the text");
    // Automation takes the arguments last first.
    VARIANT arguments[2];
    ::VariantInit(&arguments[0]);
    arguments[0].vt = VT_I4;
    arguments[0].lVal = kSpeakAndWait;
    ::VariantInit(&arguments[1]);
    arguments[1].vt = VT_BSTR;
    arguments[1].bstrVal = spoken;
    DISPPARAMS parameters{arguments, nullptr, 2, 0};
    VARIANT streamNumber;
    ::VariantInit(&streamNumber);
    const HRESULT result = voice_->Invoke(speak_, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters,
                                          &streamNumber, nullptr, nullptr);
    ::VariantClear(&streamNumber);
    ::SysFreeString(spoken);
    if (FAILED(result)) throw SpeechError(withResult("the voice did not speak", result));
  }

 private:
  // Declared first: the voice object is released before COM is left.
  ComOnThisThread com_;
  IDispatch* voice_ = nullptr;
  DISPID speak_ = DISPID_UNKNOWN;
};

}  // namespace

std::unique_ptr<Voice> Win32Speech::createVoice() {
  return std::make_unique<SapiVoice>();
}

}  // namespace ztk
