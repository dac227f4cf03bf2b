#pragma once
// A window's header: app/<name>_window.h.
