// The scene menu: a panel built from whatever scene the viewer loaded. The viewer drives it with
// the functions below (through executeJavascript) and hears the user through window.Client.
//
// Host -> page. Each takes a plain object or array; unknown fields are ignored, missing or
// malformed ones count as empty. Each may be called before the document is built (it is drawn
// once it is) and any number of times after; the last call wins.
//   setScene({file, counts: {nodes, entities, lights, cameras, animations},
//             nodes: [{name, children: [...]}], animations: [{name, length}], cameras: [name]})
//       Header, node tree, animation list, camera entry. No animations: no animation controls;
//       no cameras: no camera control. setScene(null) shows "No scene".
//   setSelection({name})           Marks the node and shows its Hide/Show button; null clears.
//   setHiddenNodes([name])         The nodes hidden from the menu: marked in the tree, and the
//                                  selection's button says Show for one of them.
//   setAnimation({name, status})   status: "ready", "playing-forward", "playing-backward",
//                                  "paused", "ended-forward", "ended-backward".
//   setViewAids([{name, label, title}])  The view aids the viewer offers, in order: the View
//                                  section gets a toggle button for each (label its text, title
//                                  its tooltip) that sends Client.toggleView(name).
//   setViewFlags({NAME: on})       Booleans by view aid name ("wireframe", "grid", ...); a
//                                  missing flag keeps its state.
//   setStats({frameMs, triangles, batches})
//   setWarnings([{text, place}])   place is "file:line:column (element path)" or empty; [] hides.
//   setProblems([{text, place}])   What the load left out (a missing mesh, say), the same way.
//             Tree nodes that lost something carry "lost": true in setScene.
//   setNotice({text, place})       Why reading the scene again failed; stays until null.
//   setWatch({on})                 Whether the scene is read again when its files change.
//   setCamera({name})              "" or missing: the orbit camera.
//   setUpAxis({up, fromFile})      up: "y" or "z", the axis the view stands on; fromFile false
//                                  when the user chose it rather than the file.
//   Animation names of an entity's skeletal animations read "ENTITY: STATE".
//   setProgress({fraction, text})  fraction 0..1 (missing: no known fraction); null hides it.
//   showNote(text)                 A short note, shown for about four seconds.
//
// Page -> host, every argument a string:
//   Client.selectNode(name), Client.toggleNodeVisible(name),
//   Client.playAnimation(name, "forward" | "backward"), Client.pauseAnimation(name),
//   Client.toggleView(name) (a view aid's name from setViewAids),
//   Client.nextCamera(), Client.reload(), Client.screenshot(), Client.toggleWatch(),
//   Client.frameNode(name) (a double click on a tree row), Client.toggleUpAxis().
// The page shows the viewer's state only as the viewer reports it back (a View toggle changes
// when setViewFlags says so), except the tree's selection, which is marked at once.
//
// Elements a host or a test may look for: #reload, #screenshot, #next-camera, #camera-name,
// [data-view="grid"] (a view aid's button; aria-pressed shows its flag), [data-node="name"] (a
// tree row; its .twisty folds, the rest of it selects),
// [data-animation="name"][data-action="backward"|"pause"|"forward"], [data-animation-status="name"], #selection with #toggle-visible, #warnings with
// #warnings-toggle and #warnings-list .warning (folded until opened), #problems with
// #problems-toggle and #problems-list .warning (the same), a tree row's .lost-mark, a hidden
// tree row's .hidden-node class, #notice with #notice-text and #notice-place, #watch
// (aria-pressed), #stats, #progress, #note, #up-axis (aria-pressed when Z is up), and #offline,
// the line that says the viewer is not connected.
//
// Scene data comes from files: it reaches the page only as text (textContent, attributes).
(function () {
  'use strict';

  // The node count is in the subtitle.
  const countNames = ['entities', 'lights', 'cameras', 'animations'];
  const noteMilliseconds = 4000;
  const doubleClickMilliseconds = 400;

  const animationStates = {
    'ready': { text: 'Ready', action: '' },
    'playing-forward': { text: 'Playing \u25B6', action: 'forward' },
    'playing-backward': { text: 'Playing \u25C0', action: 'backward' },
    'paused': { text: 'Paused', action: 'pause' },
    'ended-forward': { text: 'At end', action: '' },
    'ended-backward': { text: 'At start', action: '' },
  };

  const state = {
    scene: null,
    selection: null,
    animationStatus: new Map(),
    viewAids: [],
    viewFlags: new Map(),
    camera: '',
    upAxis: { up: 'y', fromFile: true },
    progress: null,
    hiddenNodes: new Set(),
  };

  // Rows of the shown scene by name, so the viewer's reports find them without selectors.
  const nodeRows = new Map();
  const animationRows = new Map();
  let noteTimer = 0;

  // --- Plain values out of untrusted data -------------------------------------------------

  function isObject(value) {
    return value !== null && typeof value === 'object';
  }

  function text(value) {
    return value === undefined || value === null ? '' : String(value);
  }

  function list(value) {
    return Array.isArray(value) ? value : [];
  }

  function finiteNumber(value) {
    const number = typeof value === 'number' ? value : Number.NaN;
    return Number.isFinite(number) ? number : null;
  }

  function wholeNumber(value) {
    const number = finiteNumber(value);
    return number === null || number < 0 ? 0 : Math.round(number);
  }

  // Thin spaces between thousands: the same on every machine, whatever its locale.
  function grouped(number) {
    return String(number).replace(/\B(?=(\d{3})+(?!\d))/g, '\u2009');
  }

  function plural(number, word) {
    return grouped(number) + ' ' + word + (number === 1 ? '' : 's');
  }

  // --- Drawing before and after the document exists ----------------------------------------

  const waiting = new Set();

  function whenBuilt(draw) {
    if (document.readyState === 'loading')
      waiting.add(draw);
    else
      draw();
  }

  document.addEventListener('DOMContentLoaded', () => {
    waiting.forEach((draw) => draw());
    waiting.clear();
  });

  function element(id) {
    return document.getElementById(id);
  }

  function make(tag, className, content) {
    const made = document.createElement(tag);
    made.className = className;
    if (content !== undefined)
      made.textContent = content;
    return made;
  }

  // Paths and file names break after a separator rather than inside a name; the text itself
  // stays as it was.
  const pathSeparators = '/\\._:';

  function showBreakable(into, value) {
    into.replaceChildren();
    let start = 0;
    for (let i = 0; i < value.length; ++i) {
      if (!pathSeparators.includes(value[i]))
        continue;
      into.append(value.slice(start, i + 1), document.createElement('wbr'));
      start = i + 1;
    }
    into.append(value.slice(start));
    return into;
  }

  // --- Talking to the viewer --------------------------------------------------------------

  function send(callbackName, ...args) {
    const client = window.Client;
    if (client && typeof client[callbackName] === 'function')
      client[callbackName](...args.map(String));
    else
      element('offline').hidden = false;
  }

  // The pressed look is also set by class: a click from the viewer may be shorter than a frame.
  function flash(button) {
    button.classList.add('pressed');
    setTimeout(() => button.classList.remove('pressed'), 150);
  }

  // --- Scene --------------------------------------------------------------------------------

  function subtitle(scene, counts) {
    if (scene)
      return 'Scene \u00B7 ' + plural(wholeNumber(counts.nodes), 'node');
    return state.progress ? 'Loading\u2026' : 'Waiting for the viewer\u2026';
  }

  // While a scene loads the progress bar takes the place of the counts, which are the old scene's.
  function drawHeader() {
    const scene = state.scene;
    const file = scene ? text(scene.file) || 'Untitled scene' : 'No scene';
    const title = element('scene-file');
    showBreakable(title, file);
    title.title = file;
    const counts = scene && isObject(scene.counts) ? scene.counts : {};
    element('scene-subtitle').textContent = subtitle(scene, counts);
    element('counts').hidden = !scene || state.progress !== null;
    for (const name of countNames)
      document.querySelector('[data-count="' + name + '"]').textContent = grouped(wholeNumber(counts[name]));
  }

  function nodeRow(name, childCount, lost) {
    const row = make('span', 'node');
    row.dataset.node = name;
    row.setAttribute('role', 'treeitem');
    row.appendChild(make('span', 'twisty'));
    row.appendChild(make('span', 'node-name', name));
    if (lost) {
      const mark = make('span', 'lost-mark', '!');
      mark.title = 'Something of this node was left out: see the list on the right';
      row.appendChild(mark);
    }
    if (childCount > 0)
      row.appendChild(make('em', 'child-count', grouped(childCount)));
    if (!nodeRows.has(name))
      nodeRows.set(name, row);
    return row;
  }

  // A work list instead of recursion: a scene's nesting may be deeper than the script stack.
  function buildTree(nodes, into) {
    const work = [{ nodes: list(nodes), into }];
    while (work.length > 0) {
      const group = work.pop();
      for (const node of group.nodes) {
        if (!isObject(node))
          continue;
        const children = list(node.children).filter(isObject);
        const item = make('li', children.length > 0 ? 'branch' : 'leaf');
        item.appendChild(nodeRow(text(node.name), children.length, node.lost === true));
        if (children.length > 0) {
          const childList = document.createElement('ul');
          childList.setAttribute('role', 'group');
          item.appendChild(childList);
          work.push({ nodes: children, into: childList });
        }
        group.into.appendChild(item);
      }
    }
  }

  function drawTree(scene) {
    const tree = element('tree');
    tree.replaceChildren();
    nodeRows.clear();
    if (scene)
      buildTree(scene.nodes, tree);
    element('nodes-section').hidden = nodeRows.size === 0;
  }

  function formatLength(seconds) {
    const number = finiteNumber(seconds);
    return number === null ? '' : number.toFixed(number < 10 ? 2 : 1) + ' s';
  }

  function animationRow(animation) {
    const name = text(animation.name);
    const row = element('animation-template').content.firstElementChild.cloneNode(true);
    row.querySelector('.animation-name').textContent = name;
    row.querySelector('.animation-length').textContent = formatLength(animation.length);
    row.querySelector('.animation-status').dataset.animationStatus = name;
    row.querySelectorAll('[data-action]').forEach((button) => { button.dataset.animation = name; });
    if (!animationRows.has(name))
      animationRows.set(name, row);
    return row;
  }

  function drawAnimations(scene) {
    const rows = element('animations');
    rows.replaceChildren();
    animationRows.clear();
    for (const animation of list(scene && scene.animations).filter(isObject))
      rows.appendChild(animationRow(animation));
    element('animations-section').hidden = animationRows.size === 0;
    for (const name of animationRows.keys())
      drawAnimationStatus(name);
  }

  function drawScene() {
    const scene = state.scene;
    drawHeader();
    drawTree(scene);
    drawHiddenNodes();
    drawAnimations(scene);
    drawSelection();
    drawCamera();
  }

  // --- Selection ----------------------------------------------------------------------------

  // Only the tree scrolls: scrollIntoView would also move the panel around it.
  function scrollIntoTree(row) {
    const tree = element('tree');
    const rowBox = row.getBoundingClientRect();
    const treeBox = tree.getBoundingClientRect();
    if (rowBox.top < treeBox.top)
      tree.scrollTop -= treeBox.top - rowBox.top;
    else if (rowBox.bottom > treeBox.bottom)
      tree.scrollTop += rowBox.bottom - treeBox.bottom;
  }

  function markSelected(name) {
    element('tree').querySelectorAll('.node.selected').forEach((row) => row.classList.remove('selected'));
    const row = name === null ? null : nodeRows.get(name);
    if (!row)
      return;
    row.classList.add('selected');
    for (let item = row.parentElement.parentElement.closest('li'); item; item = item.parentElement.closest('li'))
      item.classList.remove('closed');
    scrollIntoTree(row);
  }

  function drawSelection() {
    const selection = state.selection;
    element('selection').hidden = !selection;
    markSelected(selection ? selection.name : null);
    if (!selection)
      return;
    element('selection-name').textContent = selection.name;
    const hidden = state.hiddenNodes.has(selection.name);
    element('selection').classList.toggle('hidden-node', hidden);
    element('toggle-visible').textContent = hidden ? 'Show' : 'Hide';
  }

  // A hidden node's descendants are hidden with it: its branch is marked too.
  function drawHiddenNodes() {
    for (const [name, row] of nodeRows) {
      const hidden = state.hiddenNodes.has(name);
      row.classList.toggle('hidden-node', hidden);
      row.parentElement.classList.toggle('hidden-branch', hidden);
    }
  }

  // A double click is told apart here: the viewer's injected clicks carry no click count, so the
  // page never sees a dblclick event.
  let lastClick = { name: null, time: -Infinity };

  function isSecondClick(name, time) {
    const second = lastClick.name === name && time - lastClick.time <= doubleClickMilliseconds;
    lastClick = second ? { name: null, time: -Infinity } : { name, time };
    return second;
  }

  function bindTree() {
    element('tree').addEventListener('click', (event) => {
      const row = event.target.closest('.node');
      if (!row)
        return;
      // Only the arrow folds: a click on the name picks the node and leaves its branch as it is.
      if (event.target.closest('.twisty')) {
        row.parentElement.classList.toggle('closed');
        return;
      }
      markSelected(row.dataset.node);
      send('selectNode', row.dataset.node);
      if (isSecondClick(row.dataset.node, event.timeStamp))
        send('frameNode', row.dataset.node);
    });
    element('toggle-visible').addEventListener('click', () => {
      if (state.selection)
        send('toggleNodeVisible', state.selection.name);
    });
  }

  // --- Animations ---------------------------------------------------------------------------

  function drawAnimationStatus(name) {
    const row = animationRows.get(name);
    const status = animationStates[state.animationStatus.get(name)] || animationStates.ready;
    if (!row)
      return;
    row.querySelector('.animation-status').textContent = status.text;
    row.classList.toggle('playing', status.action === 'forward' || status.action === 'backward');
    row.querySelectorAll('[data-action]').forEach((button) => {
      button.classList.toggle('active', button.dataset.action === status.action);
    });
  }

  function bindAnimations() {
    element('animations').addEventListener('click', (event) => {
      const button = event.target.closest('[data-action]');
      if (!button)
        return;
      if (button.dataset.action === 'pause')
        send('pauseAnimation', button.dataset.animation);
      else
        send('playAnimation', button.dataset.animation, button.dataset.action);
    });
  }

  // --- View and camera ----------------------------------------------------------------------

  function drawViewAids() {
    const buttons = state.viewAids.map((aid) => {
      const button = make('button', 'toggle', aid.label);
      button.type = 'button';
      button.dataset.view = aid.name;
      button.title = aid.title;
      return button;
    });
    element('view-aids').replaceChildren(...buttons);
    drawViewFlags();
  }

  function drawViewFlags() {
    document.querySelectorAll('[data-view]').forEach((button) => {
      const on = state.viewFlags.get(button.dataset.view) === true;
      button.setAttribute('aria-pressed', on ? 'true' : 'false');
    });
  }

  function drawCamera() {
    const cameras = list(state.scene && state.scene.cameras);
    element('camera').hidden = cameras.length === 0;
    element('camera-name').textContent = state.camera || 'Orbit camera';
  }

  function drawUpAxis() {
    const zUp = state.upAxis.up === 'z';
    const button = element('up-axis');
    button.textContent = (zUp ? 'Z up' : 'Y up') + (state.upAxis.fromFile ? '' : ' (chosen)');
    button.setAttribute('aria-pressed', zUp ? 'true' : 'false');
  }

  function bindView() {
    element('view-aids').addEventListener('click', (event) => {
      const button = event.target.closest('[data-view]');
      if (button)
        send('toggleView', button.dataset.view);
    });
    element('next-camera').addEventListener('click', () => send('nextCamera'));
    element('up-axis').addEventListener('click', () => send('toggleUpAxis'));
    element('reload').addEventListener('click', () => send('reload'));
    element('screenshot').addEventListener('click', () => send('screenshot'));
  }

  // --- Stats, warnings, progress, notes -----------------------------------------------------

  // The viewer reports every frame: an unchanged figure is left alone so the page need not redraw.
  function showFigure(id, text) {
    const figure = element(id);
    if (figure.textContent !== text)
      figure.textContent = text;
  }

  function drawStats(stats) {
    const frameMs = finiteNumber(stats.frameMs);
    const triangles = finiteNumber(stats.triangles);
    const batches = finiteNumber(stats.batches);
    showFigure('stat-frame', frameMs === null ? '\u2013' : frameMs.toFixed(1));
    showFigure('stat-triangles', triangles === null ? '\u2013' : grouped(wholeNumber(triangles)));
    showFigure('stat-batches', batches === null ? '\u2013' : grouped(wholeNumber(batches)));
    element('stats').hidden = false;
  }

  function warningItem(warning) {
    const item = make('li', 'warning');
    item.appendChild(showBreakable(make('span', 'warning-text'), text(warning.text)));
    const place = text(warning.place);
    if (place)
      item.appendChild(showBreakable(make('span', 'warning-place'), place));
    return item;
  }

  // The warnings card and the card of what the load left out are drawn and folded alike.
  function drawList(card, title, entries) {
    element(card + '-list').replaceChildren(...entries.map(warningItem));
    element(card + '-title').textContent = title + ' (' + entries.length + ')';
    element(card).hidden = entries.length === 0;
  }

  function bindFolding(card) {
    const toggle = element(card + '-toggle');
    toggle.addEventListener('click', () => {
      const open = element(card).classList.toggle('collapsed') === false;
      toggle.setAttribute('aria-expanded', open ? 'true' : 'false');
    });
  }

  function drawNotice(notice) {
    showBreakable(element('notice-text'), notice ? text(notice.text) : '');
    showBreakable(element('notice-place'), notice ? text(notice.place) : '');
    element('notice').hidden = !notice;
  }

  function drawWatch(on) {
    element('watch').setAttribute('aria-pressed', on ? 'true' : 'false');
  }

  function drawProgress() {
    const progress = state.progress;
    element('progress').hidden = !progress;
    drawHeader();
    if (!progress)
      return;
    const fraction = finiteNumber(progress.fraction);
    const fill = element('progress-fill');
    fill.classList.toggle('unknown', fraction === null);
    fill.style.width = fraction === null ? '' : Math.min(Math.max(fraction, 0), 1) * 100 + '%';
    element('progress-text').textContent = text(progress.text);
  }

  function drawNote(note) {
    const box = element('note');
    box.textContent = note;
    box.hidden = false;
    clearTimeout(noteTimer);
    noteTimer = setTimeout(() => { box.hidden = true; }, noteMilliseconds);
  }

  // --- The viewer's entry points ------------------------------------------------------------

  window.setScene = function (scene) {
    state.scene = isObject(scene) ? scene : null;
    whenBuilt(drawScene);
  };

  window.setSelection = function (selection) {
    state.selection = isObject(selection) ? { name: text(selection.name) } : null;
    whenBuilt(drawSelection);
  };

  window.setHiddenNodes = function (names) {
    state.hiddenNodes = new Set(list(names).map(text));
    whenBuilt(() => {
      drawHiddenNodes();
      drawSelection();
    });
  };

  window.setAnimation = function (animation) {
    if (!isObject(animation) || !(text(animation.status) in animationStates))
      return;
    const name = text(animation.name);
    state.animationStatus.set(name, text(animation.status));
    whenBuilt(() => drawAnimationStatus(name));
  };

  window.setViewAids = function (aids) {
    state.viewAids = list(aids).filter(isObject).map((aid) => ({
      name: text(aid.name), label: text(aid.label), title: text(aid.title),
    })).filter((aid) => aid.name !== '');
    whenBuilt(drawViewAids);
  };

  window.setViewFlags = function (flags) {
    if (isObject(flags))
      for (const [name, on] of Object.entries(flags))
        if (typeof on === 'boolean')
          state.viewFlags.set(name, on);
    whenBuilt(drawViewFlags);
  };

  window.setStats = function (stats) {
    const values = isObject(stats) ? stats : {};
    whenBuilt(() => drawStats(values));
  };

  window.setWarnings = function (warnings) {
    const entries = list(warnings).filter(isObject);
    whenBuilt(() => drawList('warnings', 'Warnings', entries));
  };

  window.setProblems = function (problems) {
    const entries = list(problems).filter(isObject);
    whenBuilt(() => drawList('problems', 'Left out', entries));
  };

  window.setNotice = function (notice) {
    const shown = isObject(notice) ? notice : null;
    whenBuilt(() => drawNotice(shown));
  };

  window.setWatch = function (watch) {
    const on = isObject(watch) && watch.on === true;
    whenBuilt(() => drawWatch(on));
  };

  window.setCamera = function (camera) {
    state.camera = isObject(camera) ? text(camera.name) : '';
    whenBuilt(drawCamera);
  };

  window.setUpAxis = function (upAxis) {
    state.upAxis = {
      up: isObject(upAxis) && upAxis.up === 'z' ? 'z' : 'y',
      fromFile: !isObject(upAxis) || upAxis.fromFile !== false,
    };
    whenBuilt(drawUpAxis);
  };

  window.setProgress = function (progress) {
    state.progress = isObject(progress) ? progress : null;
    whenBuilt(drawProgress);
  };

  window.showNote = function (note) {
    const shown = text(note);
    whenBuilt(() => drawNote(shown));
  };

  whenBuilt(() => {
    bindTree();
    bindAnimations();
    bindView();
    bindFolding('warnings');
    bindFolding('problems');
    element('watch').addEventListener('click', () => send('toggleWatch'));
    document.addEventListener('click', (event) => {
      const button = event.target.closest('button');
      if (button)
        flash(button);
    });
  });
})();
