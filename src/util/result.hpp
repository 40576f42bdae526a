#pragma once
// A value or the error text a caller (often a page) will see. Used across the core's boundaries
// instead of exceptions. A result is asked with ok(), the one spelling of "did it work".
//
// and_then(f) runs the next step only on success, f returning a Result of its own; transform(f)
// turns a value into another. Either passes an error on untouched.

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace brimlake {

struct Error {
  std::string message;
  friend bool operator==(const Error&, const Error&) = default;
};

template <class T>
class Result;

namespace result_detail {

template <class U>
struct is_result : std::false_type {};
template <class U>
struct is_result<Result<U>> : std::true_type {};

// What transform makes of f(args...): a Result of the value it returns (or of nothing).
template <class F, class... Args>
using transformed_t = Result<std::remove_cvref_t<std::invoke_result_t<F, Args...>>>;

template <class F, class... Args>
transformed_t<F, Args...> as_result(F&& f, Args&&... args) {
  if constexpr (std::is_void_v<std::invoke_result_t<F, Args...>>) {
    std::invoke(std::forward<F>(f), std::forward<Args>(args)...);
    return {};
  } else {
    return std::invoke(std::forward<F>(f), std::forward<Args>(args)...);
  }
}

}  // namespace result_detail

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value)
      : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  [[nodiscard]] bool ok() const { return state_.index() == 0; }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  [[nodiscard]] const Error& error() const { return std::get<1>(state_); }

  template <class F>
  auto and_then(F&& f) const& {
    using Next = std::invoke_result_t<F, const T&>;
    static_assert(result_detail::is_result<Next>::value, "and_then's step returns a Result");
    if (!ok()) return Next(error());
    return std::invoke(std::forward<F>(f), value());
  }
  template <class F>
  auto and_then(F&& f) && {
    using Next = std::invoke_result_t<F, T&&>;
    static_assert(result_detail::is_result<Next>::value, "and_then's step returns a Result");
    if (!ok()) return Next(error());
    return std::invoke(std::forward<F>(f), std::move(*this).value());
  }

  template <class F>
  auto transform(F&& f) const& {
    if (!ok()) return result_detail::transformed_t<F, const T&>(error());
    return result_detail::as_result(std::forward<F>(f), value());
  }
  template <class F>
  auto transform(F&& f) && {
    if (!ok()) return result_detail::transformed_t<F, T&&>(error());
    return result_detail::as_result(std::forward<F>(f), std::move(*this).value());
  }

 private:
  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), failed_(true) {}  // NOLINT

  [[nodiscard]] bool ok() const { return !failed_; }
  [[nodiscard]] const Error& error() const { return error_; }

  template <class F>
  auto and_then(F&& f) const {
    using Next = std::invoke_result_t<F>;
    static_assert(result_detail::is_result<Next>::value, "and_then's step returns a Result");
    if (!ok()) return Next(error());
    return std::invoke(std::forward<F>(f));
  }

  template <class F>
  auto transform(F&& f) const {
    if (!ok()) return result_detail::transformed_t<F>(error());
    return result_detail::as_result(std::forward<F>(f));
  }

 private:
  Error error_;
  bool failed_ = false;
};

inline Error fail(std::string message) { return Error{std::move(message)}; }

}  // namespace brimlake
