// make test-web: plays the browser build in headless Chromium against lumigrid-server --web on
// loopback, with real pointer events on the canvas: the home screen, into a level, finding words
// by dragging across them, the level's completion, then a reload that must keep the progress and
// the coins (the device id lives in IndexedDB, the record on the server) and, after the page was
// hidden (a phone's home button), the board in progress (the save file in IndexedDB). Any console
// error fails the run. Screenshots go to build/web-test/.
import fs from 'node:fs';
import path from 'node:path';
import {
  parseArgs, startServer, launchBrowser, watchConsole, objects, waitFor, waitForObject, waitForStill, tap, drag,
  readGrid, locateWord, checks
} from './lumigrid_page.mjs';

const args = parseArgs(process.argv.slice(2));
fs.mkdirSync(args.out, { recursive: true });
const STARTING_COINS = 120;

const { check, finish } = checks();

async function shot(page, name) {
  const file = path.join(args.out, name + '.png');
  await page.screenshot({ path: file });
  console.log(`     screenshot ${file}`);
}

const consoleLog = { lines: [], errors: [] };

/// Loads (or reloads) the page and waits for the home screen after the start-up sync with the
/// server, which decides the coins and the unlocked levels.
async function openHome(page, load, afterLoad = async () => {}) {
  const syncsBefore = consoleLog.lines.filter((l) => l.includes('Synchronised with the game server')).length;
  await load();
  await afterLoad();
  await waitForObject(page, 'category_row');
  await waitFor('the start-up sync', async () =>
    consoleLog.lines.filter((l) => l.includes('Synchronised with the game server')).length > syncsBefore);
  // One more frame so the home screen shows what the sync brought.
  await page.waitForTimeout(100);
}

async function coinsShown(page) {
  const [c] = await objects(page, 'coins_text');
  return c ? c.text : '';
}

/// Finds one word of the board by dragging across it; returns the word.
async function findOneWord(page, foundBefore) {
  const grid = await readGrid(page);
  const words = (await objects(page, 'word_text')).map((o) => o.text).filter((w) => !foundBefore.has(w));
  for (const word of words) {
    const at = locateWord(grid, word.replace(/\s+/g, '').toUpperCase());
    if (!at) continue;
    await drag(page, at.start, at.end);
    foundBefore.add(word);
    return word;
  }
  throw new Error('no word of the list lies on the grid: ' + words.join(', '));
}

/// The game screen's level ("LEVEL 2") and how many of its words are marked found.
async function levelShown(page) {
  const [c] = await objects(page, 'level_number');
  return c ? c.text : '';
}

async function foundCount(page) {
  return (await objects(page, 'found_indicator')).filter((o) => o.w > 0).length;
}

async function waitForFound(page, n) {
  return waitFor(`${n} words found`, async () => (await foundCount(page)) === n).then(() => true, () => false);
}

async function continueText(page) {
  const [c] = await objects(page, 'continue_text');
  return c ? c.text : '';
}

/// Taps the category's row on the home screen, then the level's tile in its level list.
async function openLevel(page, category, level, tapAt = tap) {
  await tapAt(page, await waitForStill(page, 'category_row', category));
  await tapAt(page, await waitForStill(page, 'level_tile', `LEVEL ${level}`));
  await waitFor('the letter grid', async () => (await readGrid(page)).length >= 3);
}

const server = await startServer({ server: args.server, web: args.web,
                                   extraArgs: ['--new_player_point', String(STARTING_COINS)] });
const browser = await launchBrowser();
try {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  watchConsole(page, consoleLog);

  // Home screen.
  await openHome(page, () => page.goto(server.url + '/'));
  await shot(page, 'home');
  const offered = await continueText(page);
  check('the home screen offers the first level', offered === 'Animals · Level 1', offered);

  // Into the first level: its category, then its tile.
  await openLevel(page, 'Animals', 1);
  await shot(page, 'level');
  check('the first level opens with nothing found', (await levelShown(page)) === 'LEVEL 1' && (await foundCount(page)) === 0,
        `${await levelShown(page)}, ${await foundCount(page)} found`);
  check('the coins are the new player\'s', (await coinsShown(page)) === String(STARTING_COINS), await coinsShown(page));

  // Find every word by dragging across it.
  const found = new Set();
  const total = (await objects(page, 'word_text')).length;
  const first = await findOneWord(page, found);
  check(`dragging across "${first}" finds it`, await waitForFound(page, 1), `${await foundCount(page)} found`);
  await shot(page, 'first-word');

  // A word hint costs coins and finds a word.
  const hint = await waitForObject(page, 'word_hint_button');
  const price = Number((await objects(page, 'price_text'))[0].text);
  await tap(page, hint);
  check('a word hint finds a word', await waitForFound(page, 2), `${await foundCount(page)} found`);
  const coinsAfterHint = await coinsShown(page);
  check('a word hint costs its price', Number(coinsAfterHint) === STARTING_COINS - price, `${coinsAfterHint}, price ${price}`);
  await page.waitForTimeout(300);
  while (found.size < total) {
    await findOneWord(page, found);
    await page.waitForTimeout(150);
  }
  const completed = await waitForObject(page, '*', { text: 'complete!', timeoutMs: 10000 }).catch(() => null);
  check('finding every word completes the level', !!completed);
  await shot(page, 'level-completed');
  const coinsAfterLevel = await coinsShown(page);
  await tap(page, await waitForStill(page, 'next_button', 'Next'));
  await waitFor('the next level', async () => (await levelShown(page)) === 'LEVEL 2').catch(() => {});
  check('Next opens level 2', (await levelShown(page)) === 'LEVEL 2', await levelShown(page));

  // A reload keeps the progress and the coins.
  await openHome(page, () => page.reload());
  const offeredAfter = await continueText(page);
  check('after a reload the home screen offers the next level', offeredAfter === 'Animals · Level 2', offeredAfter);
  const progress = (await objects(page, 'category_row')).find((o) => o.text === 'Animals');
  const [progressText] = (await objects(page, 'progress_text')).filter((o) => Math.abs(o.y - progress.y) < progress.h);
  check('after a reload the category shows one level done', /^1 \/ \d+$/.test(progressText?.text || ''), progressText?.text);
  await openLevel(page, 'Animals', 2);
  check('after a reload the next level opens', (await levelShown(page)) === 'LEVEL 2', await levelShown(page));
  check('after a reload the coins are kept', (await coinsShown(page)) === String(coinsAfterLevel),
        `${await coinsShown(page)} (was ${coinsAfterLevel})`);

  // Level 2 played through, then the page hidden (a phone's home button): the save file is
  // written and copied to IndexedDB at once, so the next page reads it back as it was written.
  const found2 = new Set();
  const total2 = (await objects(page, 'word_text')).length;
  while (found2.size < total2) {
    await findOneWord(page, found2);
    await page.waitForTimeout(150);
  }
  await waitForObject(page, '*', { text: 'complete!', timeoutMs: 10000 });
  const flushed = page.evaluate(() => new Promise((resolve) => {
    Module.onDataFlushed = (ok) => resolve(ok);
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  }));
  check('hiding the page copies the save to IndexedDB', await Promise.race([flushed,
    new Promise((r) => setTimeout(() => r(false), 5000))]));
  const readSave = () => page.evaluate(() => {
    try { return new TextDecoder().decode(FS.readFile('/data/save.json')); } catch (e) { return ''; }
  });
  const written = await readSave();
  check('the save written on hiding has level 2 completed', written.includes('{"key":"animals","index":1}'),
        written.slice(0, 120));
  await openHome(page, () => page.reload(), async () => {
    await waitFor('the page to start', () => page.evaluate(() => typeof Module !== 'undefined' && !!Module.calledRun));
    check('the next page reads back the same save file', (await readSave()) === written);
  });
  const offered3 = await continueText(page);
  check('and offers level 3', offered3 === 'Animals · Level 3', offered3);
  await shot(page, 'home-after-two-levels');

  // A casual board: searched inline within a frame (the page has no threads), then played.
  const menu = (await objects(page, 'menu_button')).find((o) => o.w > 0);
  await tap(page, menu);
  await tap(page, await waitForStill(page, 'difficulty_button', 'Medium'));
  const casual = await waitFor('the casual board', async () => {
    const g = await readGrid(page);
    return g.length >= 3 ? g : null;
  }).catch(() => null);
  check('a casual board is made in the page', !!casual, casual ? `${casual.length} rows` : 'no grid');
  if (casual) {
    const casualFound = new Set();
    const word = await findOneWord(page, casualFound);
    check(`on it, dragging across "${word}" finds it`, await waitForFound(page, 1), `${await foundCount(page)} found`);
  }
  await shot(page, 'casual');

  // The page on a phone: portrait, touch, and it follows the window's size.
  const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, isMobile: true,
                                          hasTouch: true });
  const phonePage = await phone.newPage();
  watchConsole(phonePage, consoleLog);
  await openHome(phonePage, () => phonePage.goto(server.url + '/'));
  const canvas = await phonePage.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  check('on a phone the game fills the portrait screen', canvas[0] === 390 && canvas[1] === 844, canvas.join('x'));
  await shot(phonePage, 'phone-home');
  const touch = async (p, o) => p.touchscreen.tap(o.x + o.w / 2, o.y + o.h / 2);
  await openLevel(phonePage, 'Animals', 1, touch);
  check('touches open a category and a level', true);
  await phonePage.waitForTimeout(2500);  // the letters wave in
  await shot(phonePage, 'phone-level');
  await phonePage.setViewportSize({ width: 844, height: 390 });
  await waitFor('the canvas to follow the window', async () => {
    const [w, h] = await phonePage.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    return w === 844 && h === 390;
  }).then(() => check('the canvas follows a resized window', true))
    .catch(() => check('the canvas follows a resized window', false));
  await shot(phonePage, 'phone-turned');

  check('the console shows no errors', consoleLog.errors.length === 0, '\n  ' + consoleLog.errors.join('\n  '));
} catch (e) {
  check('the browser run finished', false, e.stack || String(e));
  console.log('console of the page:\n  ' + consoleLog.lines.slice(-40).join('\n  '));
} finally {
  await browser.close();
  await server.stop();
}
finish();
