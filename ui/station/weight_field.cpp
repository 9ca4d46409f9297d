/*
 * Ties a held weight to the text of its box: hold() sets both, and a text change from elsewhere
 * drops the weight and its ticket.
 */
#include "ui/station/weight_field.hpp"

#include <QLineEdit>

namespace velmora {

WeightField::WeightField(QLineEdit* edit) : QObject(edit), edit_(edit) {
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        if (holding_ || !held_)
            return;
        held_.reset();
        ticket_.clear();
        if (onChange_)
            onChange_();
    });
}

void WeightField::hold(const TakenWeight& weight, const std::string& ticket) {
    // setText() emits textChanged at once; the flag keeps the handler from dropping the held
    // weight and running onChange_ midway.
    holding_ = true;
    edit_->setText(weight.kilograms);
    holding_ = false;
    held_ = weight;
    ticket_ = ticket;
    if (onChange_)
        onChange_();
}

std::string WeightField::sourceKey(bool typedCounts) const {
    if (edit_->text().isEmpty())
        return {};
    if (held_)
        return OriginKey(held_->origin);
    return typedCounts ? OriginKey(WeightOrigin::Typed) : std::string();
}

std::string HeldTicket(const WeightField& gross, const WeightField& tare) {
    // Two weights straight from the scale both have an empty ticket, so they match and still give
    // empty.
    if (!gross.held() || !tare.held() || gross.heldTicket() != tare.heldTicket())
        return {};
    return gross.heldTicket();
}

void FillWeightSources(ledger::LotEntry& lot, const WeightField& gross, const WeightField& tare,
                       bool scaleAttached) {
    lot.ticketNumber = HeldTicket(gross, tare);
    // Leaves the lot's sources untouched. Past this point without a scale, both boxes hold weights
    // of one ticket.
    if (!scaleAttached && lot.ticketNumber.empty())
        return;
    lot.grossSource = gross.sourceKey(scaleAttached);
    lot.tareSource = tare.sourceKey(scaleAttached);
}

}  // namespace velmora
