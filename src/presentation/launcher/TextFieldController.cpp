/*
 * Ties two text fields to the launcher's scene: edits and key commands arrive through callbacks
 * and become a new scene or a call on the host. Text also flows back, when syncSearchField writes
 * the scene's query into the search field with syncing_ set, so that the write is not taken for
 * typing. A folder rename runs as a coroutine; commitFolderRename records it in renameInFlight_
 * before starting it, and runRename clears that record at the end. The callbacks and the coroutine
 * hold the controller weakly, since they may outlive it.
 */
#include "presentation/launcher/TextFieldController.h"

#include "base/Unicode.h"
#include "coordinator/LayoutCoordinator.h"
#include "platform/ui/FieldEditor.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "presentation/launcher/FocusMovement.h"
#include "presentation/launcher/TextFieldHost.h"

namespace velmora::presentation {
namespace {

// Marked text is what an input method is still composing. A field without an editor is not being
// edited, so it counts as not composing.
bool isComposing(const ui::TextField& field) {
    const ui::FieldEditor* editor = field.currentEditor();
    return editor != nullptr && editor->hasMarkedText();
}

std::optional<FocusDirection> directionOf(ui::TextCommand command) {
    switch (command) {
    case ui::TextCommand::moveUp:
        return FocusDirection::up;
    case ui::TextCommand::moveDown:
        return FocusDirection::down;
    case ui::TextCommand::moveLeft:
        return FocusDirection::left;
    case ui::TextCommand::moveRight:
        return FocusDirection::right;
    default:
        return std::nullopt;
    }
}

} // namespace

TextFieldController::TextFieldController(TextFieldHost& host, ui::TextField& searchField,
                                         coordinator::LayoutCoordinator& coordinator,
                                         base::Executor& mainExecutor)
    : host_(host), searchField_(searchField), coordinator_(coordinator),
      mainExecutor_(mainExecutor) {
    const auto weak = weakFactory_.weak();
    searchField_.onTextChange = [weak](ui::TextField&) {
        if (weak) {
            weak->searchTextDidChange();
        }
    };
    searchField_.onCommand = [weak](ui::TextField&, ui::TextCommand command) {
        // Once the controller is gone the answer is false, the same as for a command it does not
        // handle.
        return weak && weak->searchCommand(command);
    };
}

void TextFieldController::attachNameField(ui::TextField& nameField) {
    // The field must already be owned by a shared_ptr, otherwise this pointer is empty and
    // nameField answers null. A later call replaces the field, and the callbacks below work on
    // whichever one is remembered here.
    nameField_ = nameField.weak_from_this();
    const auto weak = weakFactory_.weak();
    nameField.onEndEditing = [weak](ui::TextField&) {
        if (weak) {
            weak->commitFolderRename();
        }
    };
    nameField.onCommand = [weak](ui::TextField&, ui::TextCommand command) {
        return weak && weak->nameCommand(command);
    };
}

ui::TextField* TextFieldController::nameField() const {
    // The locked pointer is released as this returns, so the result is only borrowed and the panel
    // has to keep the field alive meanwhile. The cast holds because attachNameField stores nothing
    // but text fields.
    return static_cast<ui::TextField*>(nameField_.lock().get());
}

void TextFieldController::searchTextDidChange() {
    // Two changes are passed over: the scene's own query being written back, and a composition
    // that is not finished text yet.
    if (syncing_ || isComposing(searchField_)) {
        return;
    }
    // Taken first: leaving edit mode renders, and the render writes the old query back.
    std::string text = searchField_.text();
    host_.leaveEditModeCommitting();
    host_.setScene(host_.scene().setQuery(std::move(text)));
    host_.render(false);
}

bool TextFieldController::searchCommand(ui::TextCommand command) {
    switch (command) {
    case ui::TextCommand::insertNewline: {
        auto step = host_.scene().returnKey(host_.content());
        // The new scene is stored before the effect is performed, so the host acts on the state
        // after the key.
        host_.setScene(std::move(step.scene));
        host_.perform(step.effect);
        return true;
    }
    case ui::TextCommand::cancelOperation: {
        auto step = host_.scene().escape();
        host_.setScene(std::move(step.scene));
        host_.perform(step.effect);
        return true;
    }
    case ui::TextCommand::insertTab:
        host_.focusGrid();
        return true;
    case ui::TextCommand::moveUp:
    case ui::TextCommand::moveDown:
    case ui::TextCommand::moveLeft:
    case ui::TextCommand::moveRight:
        // With an empty query the arrows belong to the caret; with any text in it they move the
        // focus instead.
        if (host_.scene().query.empty()) {
            // The field's own: the caret moves (up and down to the ends of the line).
            if (ui::FieldEditor* editor = searchField_.currentEditor();
                editor != nullptr && command == ui::TextCommand::moveUp) {
                return editor->perform(ui::TextCommand::moveToBeginningOfLine);
            } else if (editor != nullptr && command == ui::TextCommand::moveDown) {
                return editor->perform(ui::TextCommand::moveToEndOfLine);
            }
            return false;
        }
        // The direction is present here, because the four cases above are exactly the commands
        // directionOf maps.
        host_.moveFocus(*directionOf(command));
        return true;
    default:
        return false;
    }
}

bool TextFieldController::nameCommand(ui::TextCommand command) {
    switch (command) {
    case ui::TextCommand::insertNewline:
        commitFolderRename();
        host_.focusGrid();
        return true;
    case ui::TextCommand::cancelOperation:
        // The stored name goes back first, so that the end of editing finds nothing to rename.
        if (ui::TextField* field = nameField()) {
            if (const auto folderID = host_.panelFolderID()) {
                if (const core::LayoutFolder* folder = host_.content().folder(*folderID)) {
                    field->setText(folder->name);
                }
            }
        }
        host_.focusGrid();
        return true;
    default:
        return false;
    }
}

void TextFieldController::typeFromGrid(const ui::KeyEvent& event, const std::string& text) {
    host_.leaveEditModeCommitting();
    if (focusSearchField()) {
        if (ui::FieldEditor* editor = searchField_.currentEditor()) {
            // The caret goes to the end first, so that the key extends the query instead of
            // landing inside it.
            editor->moveToEndOfDocument();
            editor->keyDown(event);
            return;
        }
    }
    host_.setScene(host_.scene().setQuery(host_.scene().query + text));
    host_.render(false);
}

bool TextFieldController::focusSearchField() {
    ui::Window* window = searchField_.window();
    return window != nullptr && window->makeFirstResponder(&searchField_);
}

void TextFieldController::syncSearchField() {
    if (isComposing(searchField_)) {
        return;
    }
    const std::string& query = host_.scene().query;
    // After ordinary typing the field already holds the query, and leaving it alone keeps the
    // caret where it is.
    if (searchField_.text() == query) {
        return;
    }
    syncing_ = true;
    searchField_.setText(query);
    syncing_ = false;
}

void TextFieldController::endRename() {
    ui::TextField* field = nameField();
    // An editor means the field is being edited. Moving the keyboard to the grid ends that, and
    // onEndEditing then commits the name.
    if (field != nullptr && field->currentEditor() != nullptr) {
        host_.focusGrid();
    }
}

void TextFieldController::commitFolderRename() {
    ui::TextField* field = nameField();
    const std::optional<base::Uuid> folderID = host_.panelFolderID();
    // Editing can also end because the folder is closing; once the scene has no open folder,
    // nothing is renamed.
    if (field == nullptr || !folderID || !host_.scene().openFolderID) {
        return;
    }
    const core::LayoutFolder* folder = host_.content().folder(*folderID);
    if (folder == nullptr) {
        return;
    }
    std::string name = base::unicode::trimmingWhitespaceAndNewlines(field->text());
    // The stored name is put back in both cases, which also removes stray spaces: " Work " over a
    // stored "Work" trims to the same name and is shown as "Work" again.
    if (name.empty() || name == folder->name) {
        field->setText(folder->name);
        return;
    }
    auto submission = std::make_pair(*folderID, name);
    // Return commits, then focusGrid ends the editing and the same pair can arrive again while the
    // content still holds the old name. The comparison turns that second one away; a different
    // name passes and takes the record over.
    if (renameInFlight_ == submission) {
        return;
    }
    renameInFlight_ = std::move(submission);
    base::startTask(mainExecutor_, runRename(weakFactory_.weak(), *folderID, std::move(name)));
}

// The arguments are taken by value, so the coroutine keeps its own copies after commitFolderRename
// has returned.
base::Task<void> TextFieldController::runRename(base::WeakPtr<TextFieldController> self,
                                                base::Uuid folderID, std::string name) {
    // Kept aside so that success and failure share the steps below.
    std::optional<core::LauncherError> failure;
    try {
        if (!self) {
            co_return;
        }
        co_await self->coordinator_.apply(core::LayoutMutation::renameFolder(folderID, name));
    } catch (const core::LauncherError& error) {
        failure = error;
    } catch (...) {
        failure = core::LauncherError::invalidMutation("the folder could not be renamed");
    }
    // The controller may have been destroyed while apply was awaited, so the pointer is tested
    // again before use.
    if (!self) {
        co_return;
    }
    // Only its own record is cleared: a newer rename may have replaced it and is still running.
    if (self->renameInFlight_ == std::make_pair(folderID, name)) {
        self->renameInFlight_ = std::nullopt;
    }
    if (failure) {
        self->host_.noteFailure(*failure);
    }
    self->host_.render(false);
}

} // namespace velmora::presentation
