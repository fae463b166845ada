#pragma once
#include <string>

#include "common/AuthorWindowModel.h"
#include "common/KeyWatcher.h"

namespace zk {

// The author window on a front-end's planned dialog `TDialog`: one that
// builds itself from a plan, shows one of the program's pictures in a named
// picture control (SetPicture), gives its controls' actions to Act and is
// a TDialogScreen. The model decides; the dialog only shows.
template <class TDialog>
class TAuthorDialog : public TDialog, private TAuthorScreen {
public:
    TAuthorDialog() : TDialog(TAuthorWindowModel::Plan()) {}
    const TAuthorWindowModel& Model() const { return model_; }
    // A key changed while the window is open.
    void KeysChanged(const TKeyDown& down) { model_.KeysChanged(down, *this); }

protected:
    void Act(TDialogAction action) override { model_.Act(action, *this, *this); }

private:
    void ShowPicture(const std::string& control, const std::string& picture) override {
        this->SetPicture(control, picture);
    }
    TAuthorWindowModel model_;
};

} // namespace zk
