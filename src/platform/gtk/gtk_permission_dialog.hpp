#pragma once
// A small modal window over the program's window asking whether a site may use something
// ("Allow https://app.example to show notifications?"), with Block and Allow (Alt+B, Alt+A).
// Escape or closing the window answers nothing.

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/gtk/glib_handles.hpp"
#include "platform/gtk/permission_answers.hpp"

namespace brimlake::gtk {

class PermissionDialog {
 public:
  // `on_done` runs once, with the answer or with nothing for a dismissed dialog, unless the dialog
  // is destroyed first. The window stays until the owner destroys the dialog, which on_done may do.
  using Done = std::function<void(std::optional<PermissionAnswer>)>;

  PermissionDialog(GtkWindow* parent, const std::string& question, bool remembered, Done on_done);
  ~PermissionDialog();
  PermissionDialog(const PermissionDialog&) = delete;
  PermissionDialog& operator=(const PermissionDialog&) = delete;

 private:
  static void on_allow(GtkButton*, gpointer self);
  static void on_block(GtkButton*, gpointer self);
  static gboolean on_close_request(GtkWindow*, gpointer self);
  void finish(std::optional<PermissionAnswer> answer);

  ObjectHandle<GtkWindow> window_;
  Done on_done_;
};

}  // namespace brimlake::gtk
