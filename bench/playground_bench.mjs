// The playground's speed in this machine's Chromium, as medians: from a
// keystroke to updated diagnostics, highlighting and roll for the bundled
// example, and rendering its sound in the page against real time.
// usage: node bench/playground_bench.mjs SITE_DIR [KEYSTROKES]
import { servePlayground } from '../test/web/serve.mjs';

const [site, keystrokes = '60'] = process.argv.slice(2);
const served = await servePlayground(site);
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
try {
  const page = await served.browser.newPage();
  await served.open(page);
  await page.click('.cm-content');
  await page.keyboard.press('Control+End');
  const before = (await page.evaluate(() => window.zqd.timings())).length;
  for (let i = 0; i < +keystrokes; ++i) await page.keyboard.type(i % 2 ? ' ' : ';');
  const timings = (await page.evaluate(() => window.zqd.timings())).slice(before);
  const renders = [];
  for (let i = 0; i < 5; ++i) renders.push(await page.evaluate(() => window.zqd.render()));
  const song = renders[0].songSeconds;
  const speeds = renders.map((r) => r.seconds / (r.milliseconds / 1000));
  const total = median(timings.map((t) => t.total));
  const core = median(timings.map((t) => t.core));
  console.log(`keystroke to update: median ${total.toFixed(1)} ms over ${timings.length} keystrokes (the bundled example), of which the core ${core.toFixed(1)} ms`);
  console.log(`rendering the example's ${song.toFixed(1)} s of sound: median ${median(renders.map((r) => r.milliseconds)).toFixed(0)} ms, ${median(speeds).toFixed(0)}x real time`);
} finally {
  await served.close();
}
