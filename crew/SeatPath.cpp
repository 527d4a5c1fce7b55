#include "crew/SeatPath.h"

#include "core/VyrComplex.h"
#include "crew/CrewMember.h"

namespace vyr {

CrewMember* SeatPath::Crew(const VyrComplex& obj) const
{
    if (crew < 0 || crew >= int(obj.crew.size())) return nullptr;
    return obj.crew[size_t(crew)];
}

CrewSeat* SeatPath::Seat(const VyrComplex& obj) const
{
    const CrewMember* member = Crew(obj);
    if (!member || seat < 0 || seat >= int(member->seats.size())) return nullptr;
    return member->seats[size_t(seat)];
}

} // namespace vyr
