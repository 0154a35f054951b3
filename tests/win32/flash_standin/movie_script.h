// The "movie" the stand-in plays: a text file of one step a line, read when
// a host sets `Movie`. README.md beside this file describes the steps.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

struct Step {
  enum class Kind { Call, WaitCall, OnCall, Timeout, Sleep, Answer, FailCalls, AcceptCalls, Log, Quit };
  Kind kind;
  std::string text;     // the request, substring, answer or log text
  std::string request;  // on-call's request
  unsigned milliseconds = 0;
};

struct Script {
  std::vector<Step> steps;
  // "line N: why" for the first line that is not a step; nothing is played
  // from a script that has one.
  std::optional<std::string> error;
};

Script parseScript(std::string_view text);

}  // namespace standin
