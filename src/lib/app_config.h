#pragma once
// The compiled-in application configuration: nothing is read from a file or
// the environment. Addresses and keys come from build settings.

#include <string_view>

namespace keldor::config {

inline constexpr std::string_view kProductName = "Keldor";
inline constexpr std::string_view kVersion = "4.0.0";
inline constexpr std::string_view kIdentifier = "com.keldor.keldor";
inline constexpr std::string_view kDeepLinkScheme = "keldor";
// The page's own URI scheme and its start address.
inline constexpr std::string_view kAssetScheme = "keldor-app";
inline constexpr std::string_view kStartUrl = "keldor-app://localhost/index.html";

inline constexpr std::string_view kWindowLabel = "main";
inline constexpr std::string_view kWindowTitle = "Keldor";
inline constexpr int kWindowWidth = 1800;
inline constexpr int kWindowHeight = 1000;
inline constexpr int kWindowMinWidth = 500;
inline constexpr int kWindowMinHeight = 650;
inline constexpr int kWorkAreaMargin = 25;
// #555580, the page's second background colour, shown before the page paints.
inline constexpr double kBackgroundRed = 85.0 / 255.0;
inline constexpr double kBackgroundGreen = 85.0 / 255.0;
inline constexpr double kBackgroundBlue = 128.0 / 255.0;

std::string_view crash_report_dsn();
std::string_view update_endpoint();
std::string_view update_public_key();

// Whether the window "main" may call `operation` of the platform service
// `service` ("window", "dialog", ...). The program's own commands need no grant.
bool capability_allows(std::string_view service, std::string_view operation);

}  // namespace keldor::config
