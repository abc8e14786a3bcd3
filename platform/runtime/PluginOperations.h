// The named-operation table of the outside plug-ins: the one way something outside the game (the
// web-view plug-in, the push service) calls into it by name. A row names a receiver as the plug-in
// knows it (an object name, which may be a setting) and one operation, and leads to that named
// operation of one component (registered as any named operation is, with Component::Operation). A
// component offers its rows when it wakes and they go with it:
//
//   Own(PluginOperations::Offer(receiverName, "OpenLink", *this));
//
// A plug-in's call runs on the main thread (its glue posts it there through the main-thread queue)
// and runs the row's operation with the call's one text argument. A call that names no row is
// logged and refused, so a plug-in reaches only what the game offers. When two components offer the
// same row, the newer one answers until it goes. The table belongs to the current runtime.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/Signal.h"

namespace dh {

class Component;

namespace PluginOperations {

// An operation the component has not registered is logged and offers nothing (the connection is
// inert).
[[nodiscard]] Connection Offer(std::string receiver, std::string operation, Component& target);
// True when a row answered.
bool Call(std::string_view receiver, std::string_view operation, std::string_view argument = {});
// The rows offered now, as (receiver, operation), oldest first.
std::vector<std::pair<std::string, std::string>> Rows();

}  // namespace PluginOperations

namespace internal {

// One runtime's table.
class PluginTable {
public:
    PluginTable() = default;
    PluginTable(const PluginTable&) = delete;
    PluginTable& operator=(const PluginTable&) = delete;
    ~PluginTable();

    Connection Offer(std::string receiver, std::string operation, Component& target);
    bool Call(std::string_view receiver, std::string_view operation, std::string_view argument);
    std::vector<std::pair<std::string, std::string>> Rows() const;

    class Row;
    void Remove(Row& row) noexcept;

private:
    std::vector<std::shared_ptr<Row>> rows_;
};

}  // namespace internal
}  // namespace dh
