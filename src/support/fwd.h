#pragma once
namespace lg {
template <class T> class SingletonComponent;
class Logger;
class ObjectPool;
class PoolObject;
}  // namespace lg
