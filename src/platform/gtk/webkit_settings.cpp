#include "platform/gtk/webkit_settings.hpp"

#include <vector>

namespace brimlake::gtk {

namespace {

void remove_pinch_zoom(GtkWidget* widget) {
  GListModel* controllers = gtk_widget_observe_controllers(widget);
  std::vector<GtkEventController*> pinch;
  for (guint i = 0; i < g_list_model_get_n_items(controllers); ++i) {
    auto* controller = static_cast<GtkEventController*>(g_list_model_get_item(controllers, i));
    if (GTK_IS_GESTURE_ZOOM(controller)) pinch.push_back(controller);
    g_object_unref(controller);
  }
  g_object_unref(controllers);
  for (GtkEventController* controller : pinch) gtk_widget_remove_controller(widget, controller);
}

}  // namespace

WebKitSettings* new_web_view_settings(const host::WebViewOptions& options) {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, options.developer_tools);
  webkit_settings_set_enable_javascript(settings, options.scripts);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, options.swipe_navigation);
  webkit_settings_set_media_playback_requires_user_gesture(settings,
                                                           !options.autoplay_without_gesture);
  if (options.user_agent) webkit_settings_set_user_agent(settings, options.user_agent->c_str());
  return settings;
}

void apply_widget_settings(WebKitWebView* view, const host::WebViewOptions& options) {
  if (!options.zoom) remove_pinch_zoom(GTK_WIDGET(view));
  if (options.background) {
    const config::Color& color = *options.background;
    const GdkRGBA rgba{color.red / 255.0F, color.green / 255.0F, color.blue / 255.0F,
                       color.alpha / 255.0F};
    webkit_web_view_set_background_color(view, &rgba);
  }
}

}  // namespace brimlake::gtk
