#pragma once

#include <QString>

#include <optional>
#include <utility>

/// Why something failed, in a short sentence that can be shown to the user.
struct Failure
{
    QString message;
};

/// The outcome of something that can fail: a value or a Failure. Either converts to it.
template <typename T>
class [[nodiscard]] Result
{
public:
    Result(T value) : value(std::move(value)) {}
    Result(Failure failure) : reason(std::move(failure)) {}

    explicit operator bool() const { return value.has_value(); }
    const Failure& failure() const { return reason; }

    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }

private:
    std::optional<T> value;
    Failure reason;
};

/// The outcome of something that gives no value. `return {};` is success.
class [[nodiscard]] Status
{
public:
    Status() = default;
    Status(Failure failure) : reason(std::move(failure)) {}

    explicit operator bool() const { return !reason.has_value(); }
    Failure failure() const { return reason.value_or(Failure{}); }

private:
    std::optional<Failure> reason;
};
