#include "game/GameScreen.h"

namespace zk {

void TGameWindowScreen::ShowDesign() {
    using TDesign = TGameWindowDesign;
    TLayoutBoxes<int32_t> boxes;
    boxes.FieldWidth = TDesign::FieldWidth;
    boxes.FieldHeight = TDesign::FieldHeight;
    boxes.LinesLeft = TDesign::LinesLeft;
    boxes.ClientWidth = TDesign::ClientWidth;
    boxes.ClientHeight = TDesign::ClientHeight;
    PlaceBoxes(boxes);
    port_.ShowPart(GamePart::Training, false);
}

void TGameWindowScreen::ShowTraining(const std::string& text) {
    // The line is hidden while it has nothing to say.
    port_.SetText(GamePart::Training, text);
    port_.ShowPart(GamePart::Training, !text.empty());
}

void TGameWindowScreen::PlaceBoxes(const TLayoutBoxes<int32_t>& box) {
    using TDesign = TGameWindowDesign;
    port_.PlaceField(box.FieldLeft, box.FieldTop, box.FieldWidth, box.FieldHeight);
    // The lines keep their rows; only their column follows the field.
    port_.MovePart(GamePart::Status, box.LinesLeft, TDesign::StatusTop);
    port_.MovePart(GamePart::Keys, box.LinesLeft, TDesign::KeysTop);
    port_.MovePart(GamePart::Training, box.LinesLeft, TDesign::TrainingTop);
    port_.SizeClient(box.ClientWidth, box.ClientHeight);
}

} // namespace zk
