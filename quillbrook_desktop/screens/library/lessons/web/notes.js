// The lesson page: window.QBLesson.show(lesson) draws a lesson sent by the
// program, and the page posts {"do": "ready" | "tool" | "link"} back as JSON
// text through window.chrome.webview.postMessage.
//
// Lesson text is qbm: Markdown without raw HTML, TeX between $…$ or $$…$$
// set with KaTeX, and \ce{…} through KaTeX's mhchem extension. Every text is
// put into the page as text nodes, never as markup.
(function () {
  'use strict';

  function post(message) {
    var text = JSON.stringify(message);
    if (window.chrome && window.chrome.webview && window.chrome.webview.postMessage) {
      window.chrome.webview.postMessage(text);
    }
  }

  function el(tag, className, children) {
    var node = document.createElement(tag);
    if (className) node.className = className;
    (children || []).forEach(function (child) {
      node.appendChild(typeof child === 'string' ? document.createTextNode(child) : child);
    });
    return node;
  }

  function textOf(value) {
    return typeof value === 'string' ? value : '';
  }

  // ---- TeX ----------------------------------------------------------------

  function math(source, display) {
    var node = el(display ? 'div' : 'span', display ? 'math display' : 'math');
    if (window.katex) {
      try {
        window.katex.render(source, node, { displayMode: display, throwOnError: false, trust: false,
                                            maxExpand: 1000, maxSize: 20 });
        return node;
      } catch (e) {
        // Shown as its source below.
      }
    }
    node.className += ' raw';
    node.textContent = source;
    return node;
  }

  // The index of the brace closing the one at `open`, or -1.
  function closingBrace(text, open) {
    var depth = 0;
    for (var i = open; i < text.length; i++) {
      var c = text.charAt(i);
      if (c === '\\') { i++; continue; }
      if (c === '{') depth++;
      else if (c === '}' && --depth === 0) return i;
    }
    return -1;
  }

  // ---- Inline markup --------------------------------------------------------

  var WEB = /^https?:\/\/[^\s]+$/i;

  // Appends the inline content of `text` to `parent`.
  function inline(text, parent) {
    var plain = '';
    function flush() {
      if (plain) parent.appendChild(document.createTextNode(plain));
      plain = '';
    }
    var i = 0;
    while (i < text.length) {
      var c = text.charAt(i);
      var rest = text.slice(i);
      var m;
      if (c === '\\' && rest.indexOf('\\ce{') === 0) {
        var end = closingBrace(text, i + 3);
        if (end > 0) {
          flush();
          parent.appendChild(math(text.slice(i, end + 1), false));
          i = end + 1;
          continue;
        }
      }
      if (c === '\\' && i + 1 < text.length && '\\`*_{}[]()#+-.!$|'.indexOf(text.charAt(i + 1)) >= 0) {
        plain += text.charAt(i + 1);
        i += 2;
        continue;
      }
      if (c === '$') {
        var close = text.indexOf('$', i + 1);
        if (close > i + 1) {
          flush();
          parent.appendChild(math(text.slice(i + 1, close), false));
          i = close + 1;
          continue;
        }
      }
      if (rest.indexOf('{{blank}}') === 0) {
        flush();
        parent.appendChild(el('span', 'blank'));
        i += 9;
        continue;
      }
      if ((m = /^\*\*([\s\S]+?)\*\*/.exec(rest)) || (m = /^__([\s\S]+?)__/.exec(rest))) {
        flush();
        inline(m[1], parent.appendChild(el('strong')));
        i += m[0].length;
        continue;
      }
      if ((m = /^\+\+([\s\S]+?)\+\+/.exec(rest))) {
        flush();
        inline(m[1], parent.appendChild(el('u')));
        i += m[0].length;
        continue;
      }
      if ((m = /^\*([^*\s][^*]*?)\*/.exec(rest)) || (m = /^_([^_\s][^_]*?)_/.exec(rest))) {
        flush();
        inline(m[1], parent.appendChild(el('em')));
        i += m[0].length;
        continue;
      }
      if ((m = /^!\[([^\]]*)\]\(([^)\s]*)\)/.exec(rest))) {
        // Pictures are not part of the page: their words stand in.
        flush();
        if (m[1]) parent.appendChild(el('span', 'picture', [m[1]]));
        i += m[0].length;
        continue;
      }
      if ((m = /^\[([^\]]+)\]\(([^)\s]+)\)/.exec(rest))) {
        flush();
        var url = m[2];
        if (WEB.test(url)) {
          var link = el('a', 'link');
          link.href = '#';
          link.setAttribute('data-url', url);
          link.addEventListener('click', function (event) {
            event.preventDefault();
            post({ do: 'link', url: this.getAttribute('data-url') });
          });
          inline(m[1], link);
          parent.appendChild(link);
        } else {
          inline(m[1], parent);
        }
        i += m[0].length;
        continue;
      }
      plain += c;
      i++;
    }
    flush();
    return parent;
  }

  // A paragraph's lines: a line ending in two spaces or a backslash breaks.
  function paragraph(lines, tag) {
    var node = el(tag || 'p');
    lines.forEach(function (line, n) {
      var hard = /( {2,}|\\)$/.test(line);
      inline(line.replace(/( {2,}|\\)$/, '').trim(), node);
      if (n < lines.length - 1) node.appendChild(hard ? el('br') : document.createTextNode(' '));
    });
    return node;
  }

  function cells(line) {
    var body = line.trim().replace(/^\|/, '').replace(/\|$/, '');
    return body.split('|').map(function (cell) { return cell.trim(); });
  }

  // ---- Block markup ---------------------------------------------------------

  function qbm(text) {
    var box = el('div', 'qbm');
    var lines = textOf(text).replace(/\r\n?/g, '\n').split('\n');
    var i = 0;
    while (i < lines.length) {
      var line = lines[i];
      var trimmed = line.trim();
      var m;
      if (!trimmed) { i++; continue; }
      if (trimmed.indexOf('$$') === 0) {
        // Display mathematics, on one line or several.
        var source = trimmed.slice(2);
        var closed = source.indexOf('$$');
        i++;
        while (closed < 0 && i < lines.length) {
          source += '\n' + lines[i];
          closed = source.indexOf('$$');
          i++;
        }
        var after = closed >= 0 ? source.slice(closed + 2).trim() : '';
        box.appendChild(math(closed >= 0 ? source.slice(0, closed) : source, true));
        if (after) box.appendChild(paragraph([after]));
        continue;
      }
      if ((m = /^(#{1,6})\s+(.*)$/.exec(trimmed))) {
        box.appendChild(inline(m[2], el('h' + Math.min(6, m[1].length + 2))));
        i++;
        continue;
      }
      if (/^[-*+]\s+/.test(trimmed) || /^\d+[.)]\s+/.test(trimmed)) {
        var ordered = /^\d/.test(trimmed);
        var list = el(ordered ? 'ol' : 'ul');
        if (ordered) list.start = parseInt(trimmed, 10) || 1;
        while (i < lines.length) {
          var item = lines[i].trim();
          var marker = ordered ? /^\d+[.)]\s+/ : /^[-*+]\s+/;
          if (!marker.test(item)) {
            if (item && list.lastChild && /^\s{2,}/.test(lines[i])) {
              list.lastChild.appendChild(document.createTextNode(' '));
              inline(item, list.lastChild);
              i++;
              continue;
            }
            break;
          }
          list.appendChild(inline(item.replace(marker, ''), el('li')));
          i++;
        }
        box.appendChild(list);
        continue;
      }
      if (trimmed.charAt(0) === '>') {
        var quoted = [];
        while (i < lines.length && lines[i].trim().charAt(0) === '>') {
          quoted.push(lines[i].trim().replace(/^>\s?/, ''));
          i++;
        }
        var quote = el('blockquote');
        quote.appendChild(qbm(quoted.join('\n')));
        box.appendChild(quote);
        continue;
      }
      if (trimmed.charAt(0) === '|' && i + 1 < lines.length && /^\|?\s*:?-{2,}/.test(lines[i + 1].trim())) {
        var table = el('table');
        var head = el('tr');
        cells(trimmed).forEach(function (cell) { head.appendChild(inline(cell, el('th'))); });
        table.appendChild(el('thead', null, [head]));
        var rows = el('tbody');
        i += 2;
        while (i < lines.length && lines[i].trim().charAt(0) === '|') {
          var row = el('tr');
          cells(lines[i]).forEach(function (cell) { row.appendChild(inline(cell, el('td'))); });
          rows.appendChild(row);
          i++;
        }
        table.appendChild(rows);
        box.appendChild(el('div', 'table', [table]));
        continue;
      }
      var para = [];
      while (i < lines.length && lines[i].trim() && lines[i].trim().indexOf('$$') !== 0 &&
             !/^([-*+]|\d+[.)])\s+/.test(lines[i].trim()) && lines[i].trim().charAt(0) !== '>' &&
             !/^#{1,6}\s/.test(lines[i].trim())) {
        para.push(lines[i]);
        i++;
      }
      box.appendChild(paragraph(para));
    }
    return box;
  }

  // ---- The lesson -----------------------------------------------------------

  function toolButton(id, title) {
    var button = el('button', 'tool', [title]);
    button.type = 'button';
    button.setAttribute('data-tool', id);
    button.addEventListener('click', function () { post({ do: 'tool', tool: id }); });
    return button;
  }

  function block(item, tools) {
    if (!item || typeof item !== 'object' || Array.isArray(item)) return null;
    switch (item.type) {
      case 'text': {
        var section = el('section', 'block text');
        if (textOf(item.heading)) section.appendChild(inline(item.heading, el('h2')));
        section.appendChild(qbm(item.qbm));
        return section;
      }
      case 'callout':
        return el('aside', 'block callout', [qbm(item.qbm)]);
      case 'worked': {
        var worked = el('section', 'block worked', [el('div', 'label', ['Worked example']), qbm(item.question)]);
        var steps = Array.isArray(item.steps) ? item.steps : [];
        if (steps.length) {
          var list = el('ol', 'steps');
          steps.forEach(function (step) { list.appendChild(el('li', null, [qbm(textOf(step))])); });
          worked.appendChild(list);
        }
        var answer = el('div', 'answer', [el('strong', null, ['Answer: '])]);
        answer.appendChild(qbm(item.answer));
        worked.appendChild(answer);
        return worked;
      }
      case 'tool': {
        var id = textOf(item.tool);
        if (!id || !Object.prototype.hasOwnProperty.call(tools, id)) return null;
        var box = el('section', 'block tool-block');
        if (textOf(item.qbm)) box.appendChild(qbm(item.qbm));
        box.appendChild(toolButton(id, textOf(tools[id]) || id));
        return box;
      }
      default:
        return null;
    }
  }

  var shown = 0;

  function show(lesson) {
    if (!lesson || typeof lesson !== 'object') return;
    var scale = typeof lesson.scale === 'number' && lesson.scale > 0.5 && lesson.scale < 3 ? lesson.scale : 1;
    document.documentElement.style.fontSize = (16 * scale) + 'px';
    var tools = lesson.openTools && lesson.tools && typeof lesson.tools === 'object' ? lesson.tools : {};

    var page = el('article', 'lesson');
    var where = [textOf(lesson.subject_name), textOf(lesson.class_level)].filter(Boolean).join(' · ');
    if (where) page.appendChild(el('div', 'where', [where]));
    page.appendChild(el('h1', null, [textOf(lesson.title)]));
    if (textOf(lesson.intro)) page.appendChild(el('p', 'intro', [lesson.intro]));

    (Array.isArray(lesson.blocks) ? lesson.blocks : []).forEach(function (item) {
      var shownBlock = block(item, tools);
      if (shownBlock) page.appendChild(shownBlock);
    });

    var points = (Array.isArray(lesson.key_points) ? lesson.key_points : []).filter(function (p) {
      return typeof p === 'string';
    });
    if (points.length) {
      var list = el('ul');
      points.forEach(function (point) { list.appendChild(inline(point, el('li'))); });
      page.appendChild(el('section', 'key-points', [el('h2', null, ['Key points']), list]));
    }

    // The tools this lesson links (its tool blocks), each once, in the
    // lesson's order; "tools" names every tool the program has.
    var ids = [];
    (Array.isArray(lesson.blocks) ? lesson.blocks : []).forEach(function (item) {
      var id = item && typeof item === 'object' && item.type === 'tool' ? textOf(item.tool) : '';
      if (id && Object.prototype.hasOwnProperty.call(tools, id) && ids.indexOf(id) < 0) ids.push(id);
    });
    if (ids.length) {
      var row = el('div', 'tool-row');
      ids.forEach(function (id) { row.appendChild(toolButton(id, textOf(tools[id]) || id)); });
      page.appendChild(el('section', 'tools', [el('h2', null, ['Try it yourself']), row]));
    }

    var theory = (Array.isArray(lesson.theory) ? lesson.theory : []).filter(function (q) {
      return q && typeof q === 'object';
    });
    if (theory.length) {
      var questions = el('ol', 'theory-list');
      theory.forEach(function (q) {
        questions.appendChild(el('li', null, [qbm(textOf(q.stem) || textOf(q.question) || textOf(q.qbm))]));
      });
      page.appendChild(el('section', 'theory', [el('h2', null, ['Write it out']), questions]));
    }

    var main = document.getElementById('lesson');
    while (main.firstChild) main.removeChild(main.firstChild);
    main.appendChild(page);
    shown++;
    document.body.setAttribute('data-shown', String(shown));
  }

  window.QBLesson = { show: show, render: qbm };

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', function () { post({ do: 'ready' }); });
  } else {
    post({ do: 'ready' });
  }
})();
