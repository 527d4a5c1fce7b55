#include "core/VyrPart.h"

#include "core/VyrComplex.h"
#include "engine/scene/ComponentRegistry.h"

namespace vyr {

void VyrPart::AttachNewVyrObject(VyrObject* vyrObj)
{
    VyrComponent::AttachNewVyrObject(vyrObj);
    if (complex) complex->parts.push_back(this);
}

void VyrPart::DeclareFields(engine::FieldList& f)
{
    VyrComponent::DeclareFields(f);
    f.Add("emptyMass", &VyrPart::emptyMass, engine::FieldRange::NonNegative(1e5));
}

} // namespace vyr
