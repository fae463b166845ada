#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "common/DialogPlan.h"
#include "common/InputDialogModel.h"
#include "common/InputDialogPort.h"
#include "common/LineList.h"

namespace zk {

// The part of an input dialog's port that is the same on every front-end:
// the dialog of one call is the front-end's planned dialog TForm, made from
// the core's plan with the extra buttons' handlers, shown modally and freed
// at the end. TForm takes (plan, handlers) and gives EditTexts, ShowModal
// and CloseDialog; a front-end adds the measures and the message box.
template <class TForm, class THandler>
class TPlannedInputPort : public TInputDialogPort {
public:
    void MakeDialog(const TDialogPlan& plan) override { form_ = std::make_unique<TForm>(plan, handlers_); }
    std::vector<std::string> EditTexts() override {
        return form_ ? form_->EditTexts() : std::vector<std::string>();
    }
    void ShowModal() override { form_->ShowModal(); }
    void EndModal() override { form_->CloseDialog(); }
    void FreeDialog() override { form_.reset(); }

    // The open dialog; null while none is open.
    TForm* Form() const { return form_.get(); }
    // Its masked edits, in field order; none while no dialog is open.
    const auto& MaskEdits() const {
        static const std::decay_t<decltype(form_->MaskEdits())> none;
        return form_ ? form_->MaskEdits() : none;
    }

    // The dialog with the extra buttons beside its first fields, each calling
    // its handler with the button clicked; while a dialog is open nothing
    // happens, the handlers of the open one staying.
    void InputFields(TInputDialogModel& model, const TInputRequest& request,
                     const std::vector<THandler>& buttonHandlers, TLineList& result) {
        if (model.InputForm()) return;
        TInputRequest withButtons = request;
        withButtons.HandlerCount = buttonHandlers.size();
        handlers_ = buttonHandlers;
        model.InputFields(withButtons, result);
        handlers_.clear();
    }

private:
    std::unique_ptr<TForm> form_;
    std::vector<THandler> handlers_; // of the dialog being made
};

} // namespace zk
