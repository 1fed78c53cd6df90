#pragma once
// The action that leads from a decision node to each of its children, stored
// as one byte per child. The tree builder never produces SHORT_ALL_IN: a call,
// bet or raise that takes the player's last chip is ALL_IN.

#include <cstdint>

namespace Keldor {

enum ActionType : std::uint8_t {
  FOLD = 0,
  CHECK = 1,
  CALL = 2,
  BET = 3,
  SHORT_ALL_IN = 4,
  RAISE = 5,
  ALL_IN = 6,
};

}  // namespace Keldor
