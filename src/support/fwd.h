/*
 * Forward declares the support types; InstanceRule can be named without its enumerators because a
 * scoped enum has int as its default underlying type.
 */
#pragma once
namespace lg {
enum class InstanceRule;
template <class T, InstanceRule Rule> class SingletonComponent;
class Logger;
class ObjectPool;
class PoolObject;
}  // namespace lg
