#pragma once
// The same resource listed by several engines: in one result list, the rows whose magnet links
// name the same info-hash are one resource, shown once, by the first of them to arrive. A row
// whose link names no info-hash is a resource of its own. Rows are added in arrival order and
// only all cleared at once, as the list's own rows are.
#include <optional>
#include <unordered_map>
#include <vector>

#include "text/text.h"

namespace ondrel {

class ResourceGroups {
public:
    // The next row of the list, from the engine `engine` (0 when not known).
    void add(const std::optional<Text>& infoHash, int engine);
    void clear();

    // Whether the row is the first of its resource, the one that shows it.
    bool leads(int row) const;
    // The engines that list the row's resource, each once, in the order they first listed it.
    const std::vector<int>& engines(int row) const;

private:
    struct Group {
        int leader;
        std::vector<int> engines;
    };
    std::vector<int> groupOfRow_;
    std::vector<Group> groups_;
    std::unordered_map<Text, int> groupOfHash_;
};

// "来源：甲站、乙站": the names of the engines that list a resource, as a list's tooltip says them.
Text sourcesLine(const std::vector<Text>& engineNames);

}  // namespace ondrel
