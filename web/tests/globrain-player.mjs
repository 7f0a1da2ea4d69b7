// A greedy globrain player for the browser tests. It plays the host's
// headless program one move at a time: each move reruns the whole input so
// far on the virtual clock with a fixed start time (so the same drops come),
// reads the board from a snapshot and picks the grab and throw that bring
// the longest like runs together, until five alike vanish. What it returns
// is an input script that scores, to give the page the same game.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { hostBin, readPng } from './harness.mjs';

export const startTime = '2026-01-02T03:04:05';

// From the title to a game of width 3 and set 3 at level 1. The menu: Play,
// High scores, Level, Set, Width, Sound, Save settings.
export const narrowGame = ['wait 8000', 'key Down 3', 'key Left 5', 'key Down', 'key Left 4',
                           'key Up 4'];

// The board of a 3-wide game in a snapshot: the centre of each cell (26 by
// 20 pixels), a letter for each kind's colour, top row first.
const columnsX = [243, 269, 295];
const kinds = { 0xffff55: 'Y', 0xff55ff: 'P', 0xaaff00: 'G' };
function readBoard(png) {
  const picture = readPng(png);
  return columnsX.map((x) => {
    let column = '';
    for (let y = 80; y < 330; y += 20) column += kinds[picture.pixels[y * picture.width + x]] || '.';
    return column.replace(/\.+$/, '');
  });
}

// The bottom run of a column: its kind and length.
export function bottomRun(column) {
  if (!column.length) return ['', 0];
  const kind = column[column.length - 1];
  let n = 0;
  while (n < column.length && column[column.length - 1 - n] === kind) ++n;
  return [kind, n];
}

// How good a board is: like bottom runs as long as can be, columns short.
export function worth(columns) {
  let longest = 0;
  for (let i = 0; i < columns.length; ++i)
    for (let j = 0; j < columns.length; ++j) {
      const [a, n] = bottomRun(columns[i]), [b, m] = bottomRun(columns[j]);
      if (i !== j && a === b) longest = Math.max(longest, n + m);
    }
  return longest * 10 - Math.max(...columns.map((c) => c.length));
}

// The best grab (from) and throw (to), and whether five come together.
function bestMove(columns) {
  let best = null;
  for (let from = 0; from < columns.length; ++from)
    for (let to = 0; to < columns.length; ++to) {
      const [kind, n] = bottomRun(columns[from]);
      if (from === to || !kind) continue;
      const [onto, m] = bottomRun(columns[to]);
      const vanish = onto === kind && n + m >= 5;
      const after = columns.slice();
      after[from] = columns[from].slice(0, -n);
      after[to] = columns[to] + kind.repeat(n);
      const value = vanish ? Infinity : worth(after);
      if (!best || value > best.value) best = { from, to, vanish, value };
    }
  return best;
}

// Plays until a score is kept under name; the script, or null when no move
// in maxMoves scored.
export function playToHighScore(name, maxMoves = 200) {
  const dir = mkdtempSync(join(tmpdir(), 'globrain-player-'));
  const run = (lines) => {
    writeFileSync(join(dir, 'input.script'), lines.join('\n') + '\n');
    spawnSync(join(hostBin, 'globrain'), [], {
      cwd: dir,
      env: { ...process.env, PC_VIDEO: 'headless', PC_SCRIPT: join(dir, 'input.script'),
             PC_TIME: startTime, VELK: dir },
    });
  };
  // Under column c from anywhere: all the way left first.
  const under = (c) => ['key Left 2', 'wait 100', ...(c ? [`key Right ${c}`, 'wait 100'] : [])];
  const typeName = [...name].map((ch) => `key ${ch}`);
  try {
    const lines = [...narrowGame, 'key Enter', 'wait 1500'];
    for (let move = 0; move < maxMoves; ++move) {
      run([...lines, `snap ${join(dir, 'board.png')}`]);
      const choice = bestMove(readBoard(join(dir, 'board.png')));
      if (!choice) {
        lines.push('wait 500');
        continue;
      }
      lines.push(...under(choice.from), 'key Down', 'wait 200', ...under(choice.to), 'key Up',
                 choice.vanish ? 'wait 1500' : 'wait 300');
      if (!choice.vanish) continue;
      // F10 ends the game; the score asks for a name.
      const script = [...lines, 'key F10', 'wait 2000', ...typeName, 'key Enter', 'wait 3000'];
      run(script);
      const scores = join(dir, 'GLOBRAIN.RES');
      if (existsSync(scores) && readFileSync(scores).includes(name)) return script.join('\n') + '\n';
    }
    return null;
  } finally {
    rmSync(dir, { recursive: true });
  }
}
