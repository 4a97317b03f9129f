#pragma once
#include <cstdint>

namespace karvelon {

// What the next reply of the device means. The numbers are shown in the status bar, so
// they keep their values.
using ExchangeMode = std::int32_t;

namespace mode {
inline constexpr ExchangeMode PortClosed = 0;
inline constexpr ExchangeMode Banner = 1;              // identification banner after "@INIT"
inline constexpr ExchangeMode Writing = 2;             // configuration encoded and written
inline constexpr ExchangeMode Reading = 3;             // configuration decoded into the pages
inline constexpr ExchangeMode ThermoCode = 4;          // "@GTTM" thermometer code capture
inline constexpr ExchangeMode KeyCode = 5;             // "@GTIB" TM key code capture
inline constexpr ExchangeMode KeyInfo = 6;             // (timeout text only)
inline constexpr ExchangeMode RemoteRegistration = 7;
inline constexpr ExchangeMode OutputTest = 9;
inline constexpr ExchangeMode PostBanner = 10;         // clock, operator query start, device info
inline constexpr ExchangeMode Idle = 11;
inline constexpr ExchangeMode RemoteDeletion = 12;
inline constexpr ExchangeMode RemoteTable = 13;
inline constexpr ExchangeMode RemoteDeletionCheck = 14;  // (timeout text only)
inline constexpr ExchangeMode Registration = 15;       // "AT+CREG?"
inline constexpr ExchangeMode SignalLevel = 16;        // "AT+CSQ"
inline constexpr ExchangeMode ClockSet = 20;
inline constexpr ExchangeMode FileEncoding = 22;       // encoded for a file or the sensor table
inline constexpr ExchangeMode ReadClock = 30;
inline constexpr ExchangeMode ReadAlarm = 31;
inline constexpr ExchangeMode SensorWrite = 77;
inline constexpr ExchangeMode LoaderRequested = 90;
inline constexpr ExchangeMode LoaderBanner = 91;
inline constexpr ExchangeMode LoaderConfigWrite = 92;
inline constexpr ExchangeMode LoaderFirmwareWrite = 93;
inline constexpr ExchangeMode LoaderReady = 94;
inline constexpr ExchangeMode LoaderConfigRead = 95;
inline constexpr ExchangeMode LoaderFirmwareRead = 96;
inline constexpr ExchangeMode VersionBanner = 98;
inline constexpr ExchangeMode VersionModule = 99;
inline constexpr ExchangeMode Terminal = 100;
inline constexpr ExchangeMode Operator = 101;
inline constexpr ExchangeMode Nothing = 110;
inline constexpr ExchangeMode BlockConfirmations = 111;
inline constexpr ExchangeMode ReadInProgress = 112;
inline constexpr ExchangeMode ReadInProgress2 = 1120;
inline constexpr ExchangeMode BootstrapOn = 1001;
inline constexpr ExchangeMode BootstrapOff = 1101;
}  // namespace mode

// True for the modes the reply dispatcher has a branch for; every other value (and
// everything outside 0..111) is only logged.
bool isDispatchedMode(ExchangeMode m);

}  // namespace karvelon
