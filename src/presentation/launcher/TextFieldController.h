#pragma once

#include "base/Executor.h"
#include "base/Task.h"
#include "base/Uuid.h"
#include "base/WeakPtr.h"
#include "platform/ui/KeyEvent.h"
#include "platform/ui/TextCommand.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace velmora::coordinator {
class LayoutCoordinator;
}

namespace velmora::ui {
class TextField;
class View;
} // namespace velmora::ui

namespace velmora::presentation {

class TextFieldHost;

// The editing delegate of the launcher's two text fields. The search field turns what is
// typed into the query (leaving an input method's composition alone), moves the focus through
// the results with the arrows and opens the focused one with Return; the scene's query is
// written back into it after each render. The open folder's name field renames the folder when
// editing ends. Main thread; a rename is a task on the main executor that holds this weakly.
class TextFieldController {
public:
    // Edits `searchField`; renames go through `coordinator` on `mainExecutor`. All outlive it.
    TextFieldController(TextFieldHost& host, ui::TextField& searchField,
                        coordinator::LayoutCoordinator& coordinator, base::Executor& mainExecutor);

    TextFieldController(const TextFieldController&) = delete;
    TextFieldController& operator=(const TextFieldController&) = delete;

    // Becomes the delegate of a new folder panel's name field.
    void attachNameField(ui::TextField& nameField);

    // A key typed on the grid starts or extends the search: the search field takes the
    // keyboard and the key, or, when it cannot, `text` is added to the query.
    void typeFromGrid(const ui::KeyEvent& event, const std::string& text);
    // Gives the keyboard to the search field.
    bool focusSearchField();
    // Makes the search field show the scene's query, unless an input method is composing in it.
    void syncSearchField();
    // Renames the open folder to the name field's trimmed text, unless it is empty or unchanged.
    void commitFolderRename();
    // Ends a rename in progress in the name field (committing it).
    void endRename();

    // Whether the search field is being written from the scene.
    bool isSyncingSearchField() const { return syncing_; }

private:
    void searchTextDidChange();
    bool searchCommand(ui::TextCommand command);
    bool nameCommand(ui::TextCommand command);
    ui::TextField* nameField() const;
    static base::Task<void> runRename(base::WeakPtr<TextFieldController> self, base::Uuid folderID,
                                      std::string name);

    TextFieldHost& host_;                         // not owned; the controller
    ui::TextField& searchField_;                  // not owned; in the controller's tree
    coordinator::LayoutCoordinator& coordinator_; // not owned
    base::Executor& mainExecutor_;                // not owned
    std::weak_ptr<ui::View> nameField_ = {};      // the open panel's, while it lives
    bool syncing_ = false;
    // The rename submitted and not yet applied, so that Return followed by the end of editing
    // submits it once.
    std::optional<std::pair<base::Uuid, std::string>> renameInFlight_ = std::nullopt;
    base::WeakPtrFactory<TextFieldController> weakFactory_{this};
};

} // namespace velmora::presentation
