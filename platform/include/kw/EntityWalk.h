// The walk over the top-level entities of a drawing or an NC program through their query interface
// (SetDataHeadPosition, IsDataAvailable, SetDataNextPosition, GetDataParams), in list order.
#pragma once

#include "kw/EntityValues.h"

namespace kw {

// What GetDataParams tells of the entity at the data cursor, its layer aside.
struct EntityFacts {
    unsigned int type = 0;
    unsigned int count = 0;
    unsigned long id = 0;
    bool selected = false;
};

// The facts of the entity at source's data cursor.
template <class Source>
EntityFacts CurrentEntityFacts(Source& source) {
    // The layer text is not kept, but the query writes it: room for the longest a query writes (left
    // uninitialised, as nothing reads it: the walk serves every entity of every drawing pass).
    char layer[ValueBuffers::kTextSize];
    EntityFacts facts;
    source.GetDataParams(*layer, facts.type, facts.id, facts.count, facts.selected);
    return facts;
}

// Calls visit with the facts of every top-level entity in list order, the entity at the data cursor
// (so that visit may query it further).
template <class Source, class Visit>
void ForEachEntity(Source& source, Visit&& visit) {
    source.SetDataHeadPosition();
    while (source.IsDataAvailable()) {
        source.SetDataNextPosition();
        visit(CurrentEntityFacts(source));
    }
}

} // namespace kw
