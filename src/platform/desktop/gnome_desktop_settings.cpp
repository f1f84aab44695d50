/*
 * Holds two GSettings objects, one for the keyboard schema and one for the mouse schema. They are
 * opened only after both schemas are found with every key used here. Each getter reads a key and
 * converts it to profile units through desktop_units. Each setter converts the value back, writes
 * it, and through Done flushes it at once when the write should persist.
 */
#include "platform/desktop/gnome_desktop_settings.h"

#include <gio/gio.h>

#include <cstring>

#include "platform/desktop/desktop_units.h"

namespace velkor {

namespace {

constexpr const char* kKeyboardSchema = "org.gnome.desktop.peripherals.keyboard";
constexpr const char* kMouseSchema = "org.gnome.desktop.peripherals.mouse";
constexpr const char* kDelayKey = "delay";               // ms, unsigned
constexpr const char* kIntervalKey = "repeat-interval";  // ms, unsigned
constexpr const char* kSpeedKey = "speed";               // -1..1
constexpr const char* kProfileKey = "accel-profile";     // "default", "flat", "adaptive"
constexpr const char* kDoubleClickKey = "double-click";  // ms
constexpr const char* kFlatProfile = "flat";
constexpr const char* kAdaptiveProfile = "adaptive";

// The schema when it is installed and has every key we write; g_settings
// would end the program on a missing schema or key.
GSettingsSchema* LookUp(const char* id, std::initializer_list<const char*> keys) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (source == nullptr) return nullptr;
  // Passing TRUE also searches the parent schema sources. The schema returned is a reference the
  // caller must release.
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, id, TRUE);
  if (schema == nullptr) return nullptr;
  for (const char* key : keys) {
    if (!g_settings_schema_has_key(schema, key)) {
      // The reference is released before giving up, because nullptr tells the caller there is
      // nothing to release.
      g_settings_schema_unref(schema);
      return nullptr;
    }
  }
  return schema;
}

GSettings* Open(GSettingsSchema* schema, GSettingsBackend* backend) {
  GSettings* settings = g_settings_new_full(schema, backend, nullptr);
  // The settings object holds its own reference to the schema, so the one from LookUp is released
  // here.
  g_settings_schema_unref(schema);
  return settings;
}

}  // namespace

std::unique_ptr<GnomeDesktopSettings> GnomeDesktopSettings::Create(GSettingsBackend* backend) {
  GSettingsSchema* keyboard = LookUp(kKeyboardSchema, {kDelayKey, kIntervalKey});
  GSettingsSchema* mouse = LookUp(kMouseSchema, {kSpeedKey, kProfileKey, kDoubleClickKey});
  if (keyboard == nullptr || mouse == nullptr) {
    // Only one of the two schemas may have been found. It is released here so it does not leak.
    if (keyboard != nullptr) g_settings_schema_unref(keyboard);
    if (mouse != nullptr) g_settings_schema_unref(mouse);
    return nullptr;
  }
  return std::unique_ptr<GnomeDesktopSettings>(
      new GnomeDesktopSettings(Open(keyboard, backend), Open(mouse, backend)));
}

GnomeDesktopSettings::GnomeDesktopSettings(GSettings* keyboard, GSettings* mouse)
    : keyboard_(keyboard), mouse_(mouse) {}

GnomeDesktopSettings::~GnomeDesktopSettings() {
  g_object_unref(keyboard_);
  g_object_unref(mouse_);
}

bool GnomeDesktopSettings::Done(bool written, bool persist) {
  // g_settings_sync waits until pending writes reach the backend. The result is the write's own
  // outcome either way, and it is false when GSettings refused the value, for example on a key
  // that cannot be written.
  if (written && persist) g_settings_sync();
  return written;
}

std::optional<int> GnomeDesktopSettings::KeyboardDelay() {
  // The stored milliseconds are turned back into the delay step 0..3, so a value set elsewhere to
  // 600 ms reads as step 1.
  return RepeatDelayFromMs(static_cast<int>(g_settings_get_uint(keyboard_, kDelayKey)));
}

std::optional<int> GnomeDesktopSettings::KeyboardSpeed() {
  return RepeatSpeedFromIntervalMs(static_cast<int>(g_settings_get_uint(keyboard_, kIntervalKey)));
}

bool GnomeDesktopSettings::SetKeyboardDelay(int delay, bool persist) {
  return Done(g_settings_set_uint(keyboard_, kDelayKey, static_cast<guint>(RepeatDelayMs(delay))),
              persist);
}

bool GnomeDesktopSettings::SetKeyboardSpeed(int speed, bool persist) {
  return Done(
      g_settings_set_uint(keyboard_, kIntervalKey, static_cast<guint>(RepeatIntervalMs(speed))),
      persist);
}

std::optional<bool> GnomeDesktopSettings::MouseAcceleration() {
  gchar* profile = g_settings_get_string(mouse_, kProfileKey);
  // The device's default profile is the adaptive one for mice.
  const bool on = std::strcmp(profile, kFlatProfile) != 0;
  g_free(profile);
  return on;
}

bool GnomeDesktopSettings::SetMouseAcceleration(bool on, bool persist) {
  // Turning acceleration on writes "adaptive" rather than "default", so the choice is explicit and
  // still reads back as on.
  return Done(g_settings_set_string(mouse_, kProfileKey, on ? kAdaptiveProfile : kFlatProfile),
              persist);
}

std::optional<int> GnomeDesktopSettings::PointerSpeed() {
  return PointerSpeedFromGnome(g_settings_get_double(mouse_, kSpeedKey));
}

bool GnomeDesktopSettings::SetPointerSpeed(int speed, bool persist) {
  return Done(g_settings_set_double(mouse_, kSpeedKey, GnomePointerSpeed(speed)), persist);
}

std::optional<int> GnomeDesktopSettings::DoubleClickTime() {
  // Double-click time is already stored in milliseconds, so it passes through without conversion.
  return g_settings_get_int(mouse_, kDoubleClickKey);
}

bool GnomeDesktopSettings::SetDoubleClickTime(int ms, bool persist) {
  return Done(g_settings_set_int(mouse_, kDoubleClickKey, ms), persist);
}

}  // namespace velkor
