#pragma once
// The combination order hosts see across the flat interface (pairs from aces
// down, then suited hands, then offsuit hands, each from the highest cards
// down), built here from ranks and suits alone so that tests of the interface
// and of the host's bridge check the engine against an order of their own.

#include <array>
#include <cstdint>
#include <vector>

namespace Keldor::test {

// Two card values: rank 1 (deuce) .. 13 (ace) and suit 1..4 (clubs, diamonds,
// spades, hearts) make card (rank - 1) x 4 + suit.
using HostCombination = std::array<std::uint8_t, 2>;

inline const std::vector<HostCombination>& canonicalCombinations() {
  static const std::vector<HostCombination> table = [] {
    const auto card = [](int rank, int suit) {
      return static_cast<std::uint8_t>((rank - 1) * 4 + suit);
    };
    const int pairSuits[6][2] = {{1, 4}, {1, 3}, {1, 2}, {4, 3}, {4, 2}, {3, 2}};
    const int offsuitSuits[12][2] = {{1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 3}, {2, 4},
                                     {3, 4}, {3, 2}, {3, 1}, {4, 2}, {4, 1}, {4, 3}};
    std::vector<HostCombination> combinations;
    for (int rank = 13; rank >= 1; --rank) {
      for (const auto& s : pairSuits) {
        combinations.push_back({card(rank, s[0]), card(rank, s[1])});
      }
    }
    for (int high = 13; high >= 2; --high) {
      for (int low = high - 1; low >= 1; --low) {
        for (int suit = 1; suit <= 4; ++suit) {
          combinations.push_back({card(high, suit), card(low, suit)});
        }
      }
    }
    for (int high = 13; high >= 2; --high) {
      for (int low = high - 1; low >= 1; --low) {
        for (const auto& s : offsuitSuits) {
          combinations.push_back({card(high, s[0]), card(low, s[1])});
        }
      }
    }
    return combinations;
  }();
  return table;
}

}  // namespace Keldor::test
