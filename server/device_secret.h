#pragma once
// Device secrets: the proof that a write comes from the device that registered, since a device id
// alone can be copied from anywhere it was ever shown. The server hands a secret out once and
// keeps only its hash.
#include <string>
#include <string_view>

namespace lg::server {

/// 256 bits from the operating system's CSPRNG as 64 lower-case hex digits; empty (logged by the
/// caller) only when the system cannot give randomness.
std::string NewDeviceSecret();

/// Random text of `length` characters from `alphabet` (at most 256 letters), each drawn
/// uniformly from the CSPRNG; empty when the system cannot give randomness.
std::string RandomText(std::size_t length, std::string_view alphabet);

/// SHA-256 of a secret as 64 lower-case hex digits: what the store keeps. A secret carries 256
/// random bits, so a fast hash is as good as a slow one here.
std::string SecretHash(std::string_view secret);

/// Whether `secret` hashes to `storedHash`, compared in constant time. An empty stored hash (a
/// device from before secrets) matches nothing here; callers decide what such a device may do.
bool SecretMatches(std::string_view storedHash, std::string_view secret);

}  // namespace lg::server
