/*
 * Groups result rows by info-hash as they arrive. Each row gets a group index, a hash maps to the
 * group of its first row, and that first row is the group's leader. Rows without a hash each open
 * a group of their own. The three containers grow together and are emptied together by clear.
 */
#include "results/resource_groups.h"

#include <algorithm>

namespace ondrel {

void ResourceGroups::add(const std::optional<Text>& infoHash, int engine) {
    // The new row's index is the number of rows added so far.
    const int row = int(groupOfRow_.size());
    int group = int(groups_.size());
    // try_emplace keeps the existing group when the hash was seen before and otherwise registers
    // the new index. Either way `group` equals groups_.size() only when a new group is needed.
    if (infoHash) group = groupOfHash_.try_emplace(*infoHash, group).first->second;
    if (group == int(groups_.size())) groups_.push_back({row, {}});
    std::vector<int>& engines = groups_[size_t(group)].engines;
    // Engine 0 is never listed, and an engine already in the group is not added twice.
    if (engine > 0 && std::find(engines.begin(), engines.end(), engine) == engines.end()) engines.push_back(engine);
    groupOfRow_.push_back(group);
}

void ResourceGroups::clear() {
    groupOfRow_.clear();
    groups_.clear();
    groupOfHash_.clear();
}

bool ResourceGroups::leads(int row) const {
    // A row outside the list leads nothing.
    return row >= 0 && row < int(groupOfRow_.size()) && groups_[size_t(groupOfRow_[size_t(row)])].leader == row;
}

const std::vector<int>& ResourceGroups::engines(int row) const {
    // Out-of-range rows get one shared empty list, so the returned reference stays valid.
    static const std::vector<int> none;
    if (row < 0 || row >= int(groupOfRow_.size())) return none;
    return groups_[size_t(groupOfRow_[size_t(row)])].engines;
}

Text sourcesLine(const std::vector<Text>& engineNames) {
    Text line = "\xC0\xB4\xD4\xB4\xA3\xBA";  // 来源：
    for (size_t i = 0; i < engineNames.size(); ++i) {
        // The separator goes only between names; with no names the line is the label alone.
        if (i > 0) line += "\xA1\xA2";  // 、
        line += engineNames[i];
    }
    return line;
}

}  // namespace ondrel
