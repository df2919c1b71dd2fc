/*
 * Decides whether a category identifier counts as a game by searching one sorted table fixed at
 * compile time. The full list is handed out as a view of that same table, so listing and
 * membership cannot disagree.
 */
#include "core/model/GameCategory.h"

#include <algorithm>
#include <array>

namespace velmora::core {
namespace {

// Kept sorted so that membership is a binary search.
constexpr std::array<std::string_view, 20> gameCategories = {
    "public.app-category.action-games",       "public.app-category.adventure-games",
    "public.app-category.arcade-games",       "public.app-category.board-games",
    "public.app-category.card-games",         "public.app-category.casino-games",
    "public.app-category.dice-games",         "public.app-category.educational-games",
    "public.app-category.family-games",       "public.app-category.games",
    "public.app-category.kids-games",         "public.app-category.music-games",
    "public.app-category.puzzle-games",       "public.app-category.racing-games",
    "public.app-category.role-playing-games", "public.app-category.simulation-games",
    "public.app-category.sports-games",       "public.app-category.strategy-games",
    "public.app-category.trivia-games",       "public.app-category.word-games",
};
// Binary search gives wrong answers on unsorted data, so an entry added out of order stops the
// build here.
static_assert(std::is_sorted(gameCategories.begin(), gameCategories.end()));

} // namespace

std::span<const std::string_view> GameCategory::all() {
    return gameCategories;
}

// Only a whole identifier matches: "public.app-category.games" is found, while "games" alone or a
// longer string is not.
bool GameCategory::isGame(std::string_view category) {
    return std::binary_search(gameCategories.begin(), gameCategories.end(), category);
}

} // namespace velmora::core
