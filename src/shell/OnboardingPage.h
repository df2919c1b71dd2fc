#pragma once

#include "shell/OnboardingModel.h"
#include "shell/SettingsSnapshot.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::shell {

// What one step of the first-run panel shows, top to bottom: a title, its texts, a row with a
// state and the buttons, and a note under the row. Texts are localised. A value; the view draws
// it as it stands.
struct OnboardingPage {
    // How a state text is coloured.
    enum class Tone { plain, ready, warning };
    // What a button does.
    enum class Action {
        next,              // the model's next step (at the last step: finishes)
        requestPermission, // opens the system's settings for the permission
        addToDock,         // the host's addToDock()
    };
    struct Button {
        std::string title;
        Action action = Action::next;
        friend bool operator==(const Button&, const Button&) = default;
    };

    std::string title = {};
    std::optional<std::string> message = std::nullopt; // wraps as needed
    std::optional<std::string> detail = std::nullopt;  // smaller, in the secondary style
    std::string state = {};                            // at the start of the row; may be empty
    Tone stateTone = Tone::plain;
    std::vector<Button> buttons = {};               // the last one answers Return
    std::optional<std::string> note = std::nullopt; // caption under the row

    // The page of `step` for `snapshot`; `permissionPaneName` names where the permission is
    // granted.
    static OnboardingPage make(OnboardingModel::Step step, const SettingsSnapshot& snapshot,
                               std::string_view permissionPaneName);

    friend bool operator==(const OnboardingPage&, const OnboardingPage&) = default;
};

} // namespace velmora::shell
