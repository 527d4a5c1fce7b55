#include "app/GameSetup.h"
#include "engine/scene/ComponentRegistry.h"

#include <gtest/gtest.h>

namespace {

// Every number a template can set has the physical bounds of its quantity, so that
// the loader and validation refuse a typed 1e30, a negated figure or a zero.
TEST(FieldRanges, EveryNumericFieldOfEveryRegisteredComponentStatesItsRange)
{
    vyr::app::RegisterAllComponents();
    const auto& registry = engine::ComponentRegistry::Instance();
    std::string missing;
    for (const std::string& name : registry.Names())
        for (const engine::FieldInfo& f : registry.Find(name)->fields.Fields())
            if (f.numeric && !f.range) missing += "  " + name + "." + f.name + " (" + f.typeName + ")\n";
    EXPECT_TRUE(missing.empty()) << "numeric fields without a range:\n" << missing;
}

} // namespace
