/*
 * Checks that the default settings choose the Designed rule with grading off but still carry a
 * station table, variety standards and grade tables, and that FindVarietyStandard searches the
 * settings it is given.
 */
#include "core/rule_settings.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(RuleSettingsDefaults, DesignedRuleWithPresetsAndExampleTableKept) {
    const RuleSettings settings = DefaultRuleSettings();
    EXPECT_EQ(settings.rules.kind, RuleKind::Designed);
    EXPECT_FALSE(settings.grading.enabled);
    ASSERT_EQ(settings.stationTables.size(), 1u);
    EXPECT_EQ(settings.stationTables.front().bands.size(), ExampleStationTable().bands.size());
    EXPECT_EQ(settings.standards.size(), NationalVarietyStandards().size());
    EXPECT_EQ(settings.gradeTables.size(), StandardGradeTables().size());
}

TEST(RuleSettingsDefaults, FindsAVarietyAndOnlyIt) {
    RuleSettings settings = DefaultRuleSettings();
    const VarietyStandard* wheat = FindVarietyStandard(settings, "小麦");
    ASSERT_NE(wheat, nullptr);
    EXPECT_EQ(wheat->moisture, 12.5_fd);
    // A name that is merely the beginning of "小麦" must not match.
    EXPECT_EQ(FindVarietyStandard(settings, "小"), nullptr);
    // An edited standard must be found with its new value, not the preset one.
    settings.standards.front().moisture = 13.0_fd;
    EXPECT_EQ(FindVarietyStandard(settings, settings.standards.front().variety)->moisture, 13.0_fd);
}

}  // namespace
}  // namespace velmora
