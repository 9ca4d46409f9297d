// A weight box and where its text came from. A weight taken from the scale, or handed on from a
// weigh ticket, is held with its source until the box's text changes in any other way (the
// operator types, pastes, deletes, or the box is cleared); any other text is a typed weight.
#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "ledger/lot_record.hpp"
#include "ui/station/taken_weight.hpp"

class QLineEdit;

namespace velmora {

class WeightField : public QObject {
  public:
    // A child of `edit`, which it watches.
    explicit WeightField(QLineEdit* edit);

    QLineEdit* edit() const { return edit_; }

    // Puts the weight's kilograms into the box and holds the weight with them, and with the
    // number of the weigh ticket it comes from, if any.
    void hold(const TakenWeight& weight, const std::string& ticket = {});
    // The weight held, while the box still shows it; none for a typed or empty box.
    const std::optional<TakenWeight>& held() const { return held_; }
    // The weigh ticket of the weight held, empty for none.
    const std::string& heldTicket() const { return ticket_; }
    // The ledger's key of the box's source: "scale" or "typed" for a held weight, "typed" for
    // other text where `typedCounts` (a scale is attached), else empty; empty for an empty box.
    std::string sourceKey(bool typedCounts) const;

    // Runs after the box's weight was held or let go.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

  private:
    QLineEdit* edit_;
    std::optional<TakenWeight> held_;
    std::string ticket_;
    bool holding_ = false;  // the text is being set by hold()
    std::function<void()> onChange_;
};

// The weigh ticket both boxes hold their weights from, or empty.
std::string HeldTicket(const WeightField& gross, const WeightField& tare);

// The lot's weights' sources and its weigh ticket from the boxes: with a scale attached, each
// box's source ("scale" or "typed"; empty for an empty box); without one, only while both boxes
// hold a ticket's weights (the ticket's own record of them), else none, as before the
// weighbridge. The ticket's number while both boxes hold its weights.
void FillWeightSources(ledger::LotEntry& lot, const WeightField& gross, const WeightField& tare,
                       bool scaleAttached);

}  // namespace velmora
