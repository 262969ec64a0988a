// make test-web: plays the browser build in headless Chromium against lumigrid-server --web on
// loopback, with real pointer events on the canvas: the home screen, into a level, finding words
// by dragging across them, the level's completion, then a reload that must keep the progress and
// the coins (the device id lives in IndexedDB, the record on the server) and, after the page was
// hidden (a phone's home button), the board in progress (the save file in IndexedDB). Any console
// error fails the run. Screenshots go to build/web-test/.
import fs from 'node:fs';
import path from 'node:path';
import {
  parseArgs, startServer, launchBrowser, watchConsole, objects, waitFor, waitForObject, tap, drag, readGrid,
  locateWord,
} from './lumigrid_page.mjs';

const args = parseArgs(process.argv.slice(2));
fs.mkdirSync(args.out, { recursive: true });
const STARTING_COINS = 120;

let passed = 0;
let failed = 0;
function check(what, ok, detail = '') {
  if (ok) { ++passed; console.log(`ok   ${what}`); } else { ++failed; console.log(`FAIL ${what}${detail ? ': ' + detail : ''}`); }
  return ok;
}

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
  await waitForObject(page, 'PlayButton');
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

async function levelCounter(page) {
  const [c] = await objects(page, 'counter');
  return c ? c.text : '';
}

async function openFirstLevel(page) {
  await tap(page, await waitForObject(page, 'PlayButton'));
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
  const footer = (await objects(page, 'Footer'))[0].text;
  check('the home screen offers the first level', footer === 'Next up: Animals, level 1', footer);

  // Into the first level.
  await openFirstLevel(page);
  await shot(page, 'level');
  check('the first level opens with nothing found', /Level 1\b.*0 of \d+ words/.test(await levelCounter(page)),
        await levelCounter(page));
  check('the coins are the new player\'s', (await coinsShown(page)) === String(STARTING_COINS), await coinsShown(page));

  // Find every word by dragging across it.
  const found = new Set();
  const total = (await objects(page, 'word_text')).length;
  const first = await findOneWord(page, found);
  const oneFound = await waitFor('the first word to count', async () => {
    const t = await levelCounter(page);
    return /1 of \d+ words/.test(t) ? t : null;
  }).catch(() => null);
  check(`dragging across "${first}" finds it`, !!oneFound, await levelCounter(page));
  await shot(page, 'first-word');

  // A word hint costs coins and finds a word.
  const hint = await waitForObject(page, 'word_hint_button');
  const price = Number((await objects(page, 'price_text'))[0].text);
  await tap(page, hint);
  const afterHint = await waitFor('the hint', async () => {
    const t = await levelCounter(page);
    return /2 of \d+ words/.test(t) ? t : null;
  }).catch(() => levelCounter(page));
  check('a word hint finds a word', /2 of \d+ words/.test(afterHint), afterHint);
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
  const next = (await objects(page, '*')).find((o) => o.text === 'Next' && o.w > 0);
  await tap(page, next);
  await waitFor('the next level', async () => /Level 2\b/.test(await levelCounter(page)));
  check('Next opens level 2', /Level 2\b/.test(await levelCounter(page)), await levelCounter(page));

  // A reload keeps the progress and the coins.
  await openHome(page, () => page.reload());
  const footerAfter = (await objects(page, 'Footer'))[0].text;
  check('after a reload the home screen offers the next level', footerAfter === 'Next up: Animals, level 2', footerAfter);
  await openFirstLevel(page);
  check('after a reload the next level opens', /Level 2\b/.test(await levelCounter(page)), await levelCounter(page));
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
  const footer3 = (await objects(page, 'Footer'))[0].text;
  check('and offers level 3', footer3 === 'Next up: Animals, level 3', footer3);
  await shot(page, 'home-after-two-levels');

  // The page on a phone: portrait, touch, and it follows the window's size.
  const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, isMobile: true,
                                          hasTouch: true });
  const phonePage = await phone.newPage();
  watchConsole(phonePage, consoleLog);
  await openHome(phonePage, () => phonePage.goto(server.url + '/'));
  const canvas = await phonePage.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  check('on a phone the game fills the portrait screen', canvas[0] === 390 && canvas[1] === 844, canvas.join('x'));
  await shot(phonePage, 'phone-home');
  const play = await waitForObject(phonePage, 'PlayButton');
  await phonePage.touchscreen.tap(play.x + play.w / 2, play.y + play.h / 2);
  await waitFor('the letter grid after a touch', async () => (await readGrid(phonePage)).length >= 3);
  check('a touch on Play opens a level', true);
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
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
