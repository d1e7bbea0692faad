#pragma once

#include "core/SmartPointer.h"
#include "framework/GameObject.h"

#include <cstdint>
#include <vector>

// Scripted game objects whose script flag is set. Only streams and copies
// set it, so tests and benchmarks take it from the stream form.
namespace KelTest {

// The object's stream with the script flag and the script-loaded flag set,
// as the saved game of a running scripted object holds them. The object has
// a script file name.
std::vector<std::uint8_t> ScriptFlaggedStream(Kelvane::GameObject& object);

// A new game object read from bytes (its script runs when they are flagged).
Core::SmartPointer<Kelvane::GameObject> ReadGameObject(const std::vector<std::uint8_t>& bytes);

} // namespace KelTest
