// Every C callback that GLib, GTK or the engine calls is registered through
// Guarded<Function>: a noexcept trampoline of the same signature. An
// exception must not unwind through their C frames (that ends the program
// at once, with no result and the window's helpers left running); the
// guard says on standard error which callback failed and gives the toolkit
// the callback's safe answer instead: `Fallback`, by default the type's
// zero (FALSE, nullptr, nothing). Where the safe answer is to act (a
// navigation's decision must be refused, not dropped: the engine takes a
// decision left undecided as "go on"), `Fallback` is a function of the
// callback's arguments that does so and gives the answer.
#pragma once

#include <cstdio>
#include <exception>
#include <type_traits>

namespace formsnare {

inline void ReportFailedCallback(const char* what) noexcept {
  std::fprintf(stderr, "formsnare: a window callback failed: %s\n", what);
}

template <auto Callback, auto Fallback>
struct GuardedCallback;

template <typename Result, typename... Arguments, Result (*Callback)(Arguments...), auto Fallback>
struct GuardedCallback<Callback, Fallback> {
  static Result Call(Arguments... arguments) noexcept {
    try {
      return Callback(arguments...);
    } catch (const std::exception& error) {
      ReportFailedCallback(error.what());
    } catch (...) {
      ReportFailedCallback("an exception of no known type");
    }
    if constexpr (std::is_invocable_v<decltype(Fallback), Arguments...>)
      return Fallback(arguments...);
    else if constexpr (std::is_void_v<Result>)
      return;
    else
      return static_cast<Result>(Fallback);
  }
};

// The default fallback: the result type's zero.
struct Zero {
  template <typename T>
  constexpr explicit operator T() const {
    return T{};
  }
};

template <auto Callback, auto Fallback = Zero{}>
constexpr auto Guarded = &GuardedCallback<Callback, Fallback>::Call;

}  // namespace formsnare
