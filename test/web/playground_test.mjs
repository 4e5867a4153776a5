// The playground in a real browser: Debian's Chromium driven by
// playwright-core, the page served from a local static server. It must
// compile the example with no diagnostics, show a typed error on its line and
// drop it once fixed, read a DOS text's CRs as zqdc does, draw the
// renderer's notes in the roll, play for the song's length, and download the
// very bytes zqdc and zqdrender write.
// usage: node playground_test.mjs SITE_DIR ZQDC ZQDRENDER [SCREENSHOT.png]
import { execFileSync, spawnSync } from 'child_process';
import { servePlayground } from './serve.mjs';
import { mkdtempSync, readFileSync, writeFileSync } from 'fs';
import { tmpdir } from 'os';
import { join } from 'path';

const [site, zqdc, zqdrender, screenshot] = process.argv.slice(2);
const failures = [];
function check(name, actual, expected) {
  const same = JSON.stringify(actual) === JSON.stringify(expected);
  if (!same) failures.push(`${name}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`);
}

const served = await servePlayground(site);
try {
  const context = await served.browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await served.open(page);
  check('no page errors', errors, []);

  // the bundled example, with no diagnostics
  const example = readFileSync(new URL('../../examples/tune.mml', import.meta.url), 'utf8');
  check('the example is loaded', await page.evaluate(() => window.zqd.source()), example);
  check('the example compiles clean', await page.evaluate(() => window.zqd.diagnostics()), []);
  check('state', await page.textContent('#state'), 'compiled');

  // typed into the editor: an error on line 4 shows there, and goes when fixed
  await page.evaluate(() => window.zqd.setSource('Song\n200\nA c d e\nB t\n'));
  await page.click('.cm-content');
  await page.keyboard.press('Control+End');
  let diagnostics = await page.evaluate(() => window.zqd.diagnostics());
  check('an error typed', diagnostics.map((d) => [d.severity, d.code, d.line]), [['error', 'missing-number', 4]]);
  check('the editor marks it', await page.locator('.cm-lintRange-error').count() > 0, true);
  check('the state says so', await page.textContent('#state'), '1 error');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('End');
  await page.keyboard.type('120');
  diagnostics = await page.evaluate(() => window.zqd.diagnostics());
  check('the error fixed', diagnostics, []);

  // the core's byte columns land on the editor's characters past a title and
  // a line that are not ASCII: the missing number after "Aé t" marks the t
  await page.evaluate(() => window.zqd.setSource('Étude\n200\nAé t\n'));
  check('a place past non-ASCII text', await page.evaluate(() => window.zqd.diagnosticRanges()), [{ from: 13, to: 14 }]);

  // DOS text: the page keeps every CR, so CR LF ends and a lone CR inside a
  // line compile as zqdc compiles the same bytes, and each mark (diagnostic,
  // note) lands on the characters the compiler read; `marks` are [from, to,
  // the text marked], `notes` the text of each note's source
  const work = mkdtempSync(join(tmpdir(), 'playground-'));
  const crCases = [
    { name: 'CR LF, an error at a line end', source: 'Song\r\n200\r\nA c d e\r\nB t\r\n', marks: [[22, 23, 't']], notes: [] },
    { name: 'CR LF, warnings', source: 'Song\r\n200\r\nA c t999 d\r\nB o4 e\r\n', marks: [[15, 19, 't999'], [23, 24, 'B']], notes: ['c', 'd', 'e'] },
    { name: 'a lone CR, an error at the line end', source: 'Song\n200\nA c\rd t\n', marks: [[15, 16, 't']], notes: [] },
    { name: 'a lone CR right before a command', source: 'Song\n200\nA c\rt999 d\n', marks: [[13, 17, 't999']], notes: ['c', 'd'] },
  ];
  const fields = (d) => [d.severity, d.code, d.line, d.first_column, d.last_column];
  for (const [i, { name, source, marks, notes }] of crCases.entries()) {
    await page.evaluate((s) => window.zqd.setSource(s), source);
    check(`${name}: the page keeps the CRs`, await page.evaluate(() => window.zqd.source()), source);
    const file = join(work, `cr${i}`);
    writeFileSync(`${file}.mml`, source);
    const zqdcRun = spawnSync(zqdc, ['-Wall', '--diagnostics-format=json', file]);
    const expected = JSON.parse(zqdcRun.stderr).sources[0];
    check(`${name}: zqdc's diagnostics`, (await page.evaluate(() => window.zqd.diagnostics())).map(fields), expected.diagnostics.map(fields));
    const ranges = await page.evaluate(() => window.zqd.diagnosticRanges());
    check(`${name}: the marks`, ranges.map(({ from, to }) => [from, to, source.slice(from, to)]), marks);
    const shown = await page.evaluate(() => window.zqd.notes());
    check(`${name}: the notes' sources`, shown.map((n) => source.slice(n.from, n.to)), notes);
    const song = await page.evaluate(() => {
      const bytes = window.zqd.songFile();
      return bytes && [...bytes];
    });
    check(`${name}: zqdc's song file`, song, expected.written ? [...readFileSync(`${file}.zqd`)] : null);
  }
  // and the highlighting: after the lone CR, the note and the command
  const highlighted = (await page.evaluate(() => window.zqd.tokens())).filter((t) => t.type !== 'passed_over');
  check('a lone CR: the tokens', highlighted.map((t) => [t.type, crCases[3].source.slice(t.from, t.to)]), [
    ['title', 'Song'], ['timer_b', '200'], ['part_letter', 'A'], ['note', 'c'], ['command', 't'], ['number', '999'], ['note', 'd'],
  ]);

  // the roll holds the notes the renderer draws for the same source
  const source = 'Roll\n200\nA o4 c4 e4 g2 [c8]2\nB o3 c1\nC l8 >c d e<\n';
  await page.evaluate((s) => window.zqd.setSource(s), source);
  writeFileSync(join(work, 'roll.mml'), source);
  execFileSync(zqdrender, [join(work, 'roll.mml'), '-o', join(work, 'roll.svg')]);
  const notesOf = (svg) => [...svg.matchAll(/<rect class="note" data-part="(.)" data-key="(\d+)" data-start="(\d+)" data-length="(\d+)"/g)].map((m) => m.slice(1).join(' '));
  const expected = notesOf(readFileSync(join(work, 'roll.svg'), 'utf8'));
  const shown = await page.$$eval('#roll rect.note', (rects) => rects.map((r) => [r.dataset.part, r.dataset.key, r.dataset.start, r.dataset.length].join(' ')));
  check('the roll has the renderer\'s notes', shown, expected);
  // a click on a note puts the cursor on its source
  await page.click('#roll rect.note[data-part="B"]');
  check('click on a note: the cursor at its source', await page.evaluate(() => window.zqd.cursor()), { line: 4, column: 6 });
  check('the note under the cursor is marked', await page.locator('#roll rect.note.at-cursor').count() >= 1, true);

  // play: the audio runs for the song's length
  const rendered = await page.evaluate(() => window.zqd.render());
  check('rendered length covers the song', rendered.seconds >= rendered.songSeconds, true);
  await page.evaluate(() => window.zqd.play(0));
  await page.waitForTimeout(600);
  const playing = await page.evaluate(() => window.zqd.playing());
  check('playing', playing !== null && playing.at > 0.2, true);
  check('playing the whole length', playing && Math.abs(playing.seconds - rendered.seconds) < 0.01, true);
  check('the state says playing', await page.textContent('#state'), 'playing');
  check('playing notes marked in the roll', await page.locator('#roll rect.note.playing').count() > 0, true);
  await page.keyboard.press('Escape');
  check('stopped', await page.evaluate(() => window.zqd.playing()), null);

  // the song file downloaded is zqdc's, byte for byte, and each rendering
  // zqdrender's
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-song')]);
  const downloaded = join(work, 'downloaded.zqd');
  await download.saveAs(downloaded);
  execFileSync(zqdc, [join(work, 'roll')]);
  check('the song file is zqdc\'s', readFileSync(downloaded).equals(readFileSync(join(work, 'roll.zqd'))), true);
  const renderings = await page.$$eval('#downloads button:not(#download-song)', (bs) => bs.map((b) => [b.id, b.textContent]));
  check('a download of each rendering', renderings.map(([, text]) => text), ['.wav', '.mid', '.svg']);
  for (const [id, extension] of renderings) {
    const [file] = await Promise.all([page.waitForEvent('download'), page.click(`#${id}`)]);
    await file.saveAs(join(work, `downloaded${extension}`));
    execFileSync(zqdrender, [join(work, 'roll.mml'), '-o', join(work, `roll${extension}`)]);
    const same = readFileSync(join(work, `downloaded${extension}`)).equals(readFileSync(join(work, `roll${extension}`)));
    check(`the ${extension} download`, [file.suggestedFilename(), same], [`song${extension}`, true]);
  }

  // the source is kept in the address, once typing pauses
  await page.waitForTimeout(400);
  const hash = await page.evaluate(() => location.hash);
  const again = await context.newPage();
  await served.open(again, hash);
  check('a link shares the song', await again.evaluate(() => window.zqd.source()), source);

  // a phone's width stacks the editor over the roll
  await page.setViewportSize({ width: 390, height: 844 });
  const boxes = await page.evaluate(() => [document.querySelector('#editor').getBoundingClientRect().top, document.querySelector('#side').getBoundingClientRect().top]);
  check('phone: the roll under the editor', boxes[1] > boxes[0], true);
  await page.setViewportSize({ width: 1280, height: 800 });
  if (screenshot) {
    await page.evaluate((s) => window.zqd.setSource(s), example);
    await page.screenshot({ path: screenshot });
  }
  check('still no page errors', errors, []);
} finally {
  await served.close();
}
if (failures.length) {
  console.log(failures.join('\n'));
  process.exit(1);
}
console.log('playground: all checks passed');
