#pragma once
// Glob patterns over window and web view labels, as grant entries name the windows they cover.
//
// Syntax (case-sensitive, matched against the whole label):
//   *        any run of characters, possibly empty ("/" and ":" included: labels are not paths)
//   ?        exactly one character
//   [set]    one character of the set; ranges such as a-z allowed; "[!set]" negates; a "]" right
//            after "[" or "[!" belongs to the set
//   \c       the character c itself
// Any other character stands for itself. An unclosed "[" or a trailing "\" is an error.

#include <string>
#include <string_view>
#include <utility>

#include "util/result.hpp"

namespace brimlake::acl {

class LabelGlob {
 public:
  static Result<LabelGlob> parse(std::string_view pattern);

  [[nodiscard]] bool matches(std::string_view label) const;
  [[nodiscard]] const std::string& source() const { return source_; }

  friend bool operator==(const LabelGlob&, const LabelGlob&) = default;

 private:
  explicit LabelGlob(std::string source) : source_(std::move(source)) {}
  std::string source_;
};

}  // namespace brimlake::acl
