// Start-up script 4, the core bundle: one script assembled by the host from its parts, in the
// order below. Each placeholder (written here without its two leading and two trailing
// underscores) is replaced by code:
//   BRIMLAKE_TEMPLATE_freeze_prototype       "Object.freeze(Object.prototype)" when the security
//                                            settings ask for a frozen prototype, otherwise empty
//   BRIMLAKE_TEMPLATE_core_pattern           core_pattern.js
//   BRIMLAKE_TEMPLATE_core_ipc               core_ipc.js
//   BRIMLAKE_TEMPLATE_core_callbacks         core_callbacks.js
//   BRIMLAKE_TEMPLATE_core_convert_file_src  core_convert_file_src.js with its own placeholders
//                                            filled
//   BRIMLAKE_TEMPLATE_core_invoke            core_invoke.js
//   BRIMLAKE_TEMPLATE_core_event_dispatch    core_event_dispatch.js
__BRIMLAKE_TEMPLATE_freeze_prototype__;
__BRIMLAKE_TEMPLATE_core_pattern__;
__BRIMLAKE_TEMPLATE_core_ipc__;
__BRIMLAKE_TEMPLATE_core_callbacks__;
__BRIMLAKE_TEMPLATE_core_convert_file_src__;
__BRIMLAKE_TEMPLATE_core_invoke__;
__BRIMLAKE_TEMPLATE_core_event_dispatch__;
