#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kalvero {

// Every enumeration of the suite is declared from one table of
// (case, raw value) pairs, so its cases, raw values and names cannot drift
// apart. A raw value or name that belongs to no case converts to no case.
template <typename E>
struct EnumTable;

template <typename E, typename Raw>
struct EnumEntry {
    E value;
    Raw raw;
    std::string_view name;
};

template <typename E>
using RawOf = typename EnumTable<E>::Raw;

template <typename E>
constexpr RawOf<E> rawValue(E value) {
    for (const auto& entry : EnumTable<E>::entries) {
        if (entry.value == value) {
            return entry.raw;
        }
    }
    return RawOf<E>{};
}

template <typename E>
constexpr std::optional<E> fromRaw(RawOf<E> raw) {
    for (const auto& entry : EnumTable<E>::entries) {
        if (entry.raw == raw) {
            return entry.value;
        }
    }
    return std::nullopt;
}

template <typename E>
constexpr std::optional<E> fromName(std::string_view name) {
    for (const auto& entry : EnumTable<E>::entries) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    return std::nullopt;
}

// The case name, letter for letter: the text form in logs, messages and files.
template <typename E>
constexpr std::string_view toName(E value) {
    for (const auto& entry : EnumTable<E>::entries) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return {};
}

template <typename E>
constexpr std::size_t caseCount() {
    return std::size(EnumTable<E>::entries);
}

}  // namespace kalvero

// A list macro names each case once: X(E, Case) for a case whose raw value
// follows the previous one, X(E, Case, raw) where the table gives it.
#define KALVERO_ENUM_CASE(E, name, ...) name __VA_OPT__(= __VA_ARGS__),
#define KALVERO_ENUM_ENTRY(E, name, ...) {E::name, static_cast<std::int64_t>(E::name), #name},

#define KALVERO_ENUM(E, LIST)                                                         \
    enum class E : std::int64_t { LIST(KALVERO_ENUM_CASE, E) };                       \
    template <>                                                                       \
    struct EnumTable<E> {                                                             \
        using Raw = std::int64_t;                                                     \
        static constexpr EnumEntry<E, Raw> entries[] = {LIST(KALVERO_ENUM_ENTRY, E)}; \
    };
