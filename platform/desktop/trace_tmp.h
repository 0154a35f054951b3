// TEMPORARY diagnostics for the restart fault; removed before merging.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <glib.h>
inline void ztkTrace(const char* fmt, ...) {
  static const bool on = std::getenv("ZTK_TRACE") != nullptr;
  if (!on) return;
  std::fprintf(stderr, "TRACE %.3f ", g_get_monotonic_time() / 1e6);
  va_list args;
  va_start(args, fmt);
  std::vfprintf(stderr, fmt, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}
