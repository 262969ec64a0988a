#pragma once
// Forward declarations of the board subsystem.
namespace lg {
struct Position;
class Board;
class BoardChecker;
class LevelFileWriter;
class WorkerRunner;
class Worker;
class BoardCreator;
class BoardCreatorWorker;
class BoardCreatorBehaviour;
class BoardFairness;
class BonusWords;
class WordDictionary;
}  // namespace lg
